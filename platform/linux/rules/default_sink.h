// What the sound server's answer makes the default sink: the card's sink a filter's sound ends
// in, and a card only where it is this machine's. Pure functions.
#pragma once

#include "audio_facts.h"

// The sink as this machine's: a card that a server on another machine names is not one of this
// machine's cards, so its sink counts as kNotAlsa. A server on a unix socket runs on this
// machine's kernel; one reached over the network does when it gives this machine's host name.
DefaultSink SinkOnThisMachine(const DefaultSink& sink, const ServerPlace& place);

// The default sink the answer gives: for a sink that is no card's, with the lists that tell where
// its sound goes, the card's sink it ends in (FollowToCard); then as this machine's.
DefaultSink DefaultSinkOf(const ServerAnswer& answer);
