// Which output is the default on Linux: the card ALSA_CARD names, the sound server's default
// sink (where the server runs, which card and device it plays to, which port is active), or the
// lowest card that can play. Pure functions, without any file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "endpoint_pins.h"

struct SoundCard {
  unsigned number;
  std::string id;
  bool hasPlayback;
  std::vector<unsigned> codecAddresses = {};  // its HD-Audio codecs' files, codec#A, ascending
};

// What the desktop's sound server (one that speaks the PulseAudio protocol) says of the output it
// plays to, its default sink.
struct DefaultSink {
  enum class Kind {
    kNoServer,  // no server, or none that answered in time: it has no say
    kNone,      // the server has no default sink
    kNotAlsa,   // a sink of its own, or Bluetooth, or a network one: no ALSA card behind it
    kAlsa,      // an ALSA card's PCM device
  };
  Kind kind;
  unsigned card = 0;                              // for kAlsa
  std::optional<unsigned> device = std::nullopt;  // for kAlsa, when the sink names its PCM device
  PortKind port = PortKind::kNone;                // for kAlsa: what its active port plays to
};

// The sink's ALSA properties as the server gives them (null when it has none), and the kind of
// its active port, read as a DefaultSink: kAlsa when the card is a decimal number, otherwise
// kNotAlsa.
DefaultSink SinkOfProperties(const char* alsaCard, const char* alsaDevice,
                             PortKind port = PortKind::kNone);

// Where the server that named the sink runs, as far as its connection and host names tell.
struct ServerPlace {
  bool overNetwork;                       // reached over TCP (loopback too), not a unix socket
  std::optional<std::string> serverHost;  // the host name the server gives, when it gives one
  std::optional<std::string> thisHost;    // this machine's host name, when it can be had
};

// The sink as this machine's: a card that a server on another machine names is not one of this
// machine's cards, so its sink counts as kNotAlsa. A server on a unix socket runs on this
// machine's kernel; one reached over the network does when it gives this machine's host name.
DefaultSink SinkOnThisMachine(const DefaultSink& sink, const ServerPlace& place);

// The default audio output: a card, its PCM device when the sound server names one, and what the
// sink's active port plays to; or (no card) an output that is not an ALSA card's and so has no
// jack descriptions.
struct DefaultOutput {
  std::optional<unsigned> card;
  std::optional<unsigned> pcmDevice = std::nullopt;
  PortKind port = PortKind::kNone;
};

// Whether ALSA_CARD is set to something, and so names the default card itself.
bool AlsaCardDecides(const std::optional<std::string>& alsaCard);

// The card that ALSA_CARD names (a number or an id, as ALSA reads it) when it is set, otherwise
// the lowest-numbered card that can play; nothing when that card does not exist or cannot play.
std::optional<unsigned> ChooseDefaultCard(const std::vector<SoundCard>& cards,
                                          const std::optional<std::string>& alsaCard);

// The default output, in this order: the card ALSA_CARD names; the sound server's default sink;
// the lowest-numbered card that can play. Nothing when there is none.
std::optional<DefaultOutput> ChooseDefaultOutput(const std::vector<SoundCard>& cards,
                                                 const std::optional<std::string>& alsaCard,
                                                 const DefaultSink& sink);
