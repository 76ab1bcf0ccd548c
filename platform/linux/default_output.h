// Which output is the default on Linux: the card ALSA_CARD names, the sound server's default
// sink (where the server runs, which card and device it plays to, which port is active), or the
// lowest card that can play. Pure functions, without any file.
#pragma once

#include <functional>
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
// the card ALSA's own default PCM plays to (`alsaDefaultCard`, by number or id) when there is
// one and it can play, otherwise the lowest-numbered card that can play; nothing when the card
// ALSA_CARD names does not exist or cannot play, or no card can.
std::optional<unsigned> ChooseDefaultCard(const std::vector<SoundCard>& cards,
                                          const std::optional<std::string>& alsaCard,
                                          const std::optional<std::string>& alsaDefaultCard = {});

// The default output, in this order: the card ALSA_CARD names; the sound server's default sink;
// the card ALSA's default PCM plays to; the lowest-numbered card that can play. Nothing when
// there is none.
std::optional<DefaultOutput> ChooseDefaultOutput(
    const std::vector<SoundCard>& cards, const std::optional<std::string>& alsaCard,
    const DefaultSink& sink, const std::optional<std::string>& alsaDefaultCard = {});

// One PCM's definition in ALSA's configuration, as far as it tells where the PCM plays.
struct PcmDefinition {
  std::string type;  // its plugin: "hw", "plug", "dmix", "pulse", ...; empty for a name alone
  // The card it plays to: a hw PCM's card, or, for a definition that could be read no further
  // than its arguments, its CARD argument; a number or an id.
  std::optional<std::string> card = std::nullopt;
  std::optional<std::string> slaveName = std::nullopt;  // the PCM it plays into, by name
  std::vector<PcmDefinition> slave = {};  // or that PCM as a definition of its own: one at most
};

// The most steps from one PCM to the PCM it plays into that are followed to a card.
constexpr int kMaxPcmSteps = 16;

// The card the PCM `name` plays to, followed through the PCMs it plays into (a plug's, a dmix's,
// an asym's playback side, a PCM that only names another, "hw:1,0") to one that names a card;
// `define` gives a PCM's definition by name, or nothing where there is none. Nothing where the
// chain ends at no card (a sound server's plugin, a null PCM), loops, or is longer than
// kMaxPcmSteps.
std::optional<std::string> CardOfPcm(
    const std::function<std::optional<PcmDefinition>(const std::string& name)>& define,
    const std::string& name);
