// Headphones, as the kernel names their jacks and the card's jack controls tell whether they are
// plugged in. Pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio_facts.h"

// The labels of the headphone jacks that the card's jack controls say are plugged in, as the
// kernel labels their pins ("Headphone", "Front Headphone", "Dock Headphone"): of the controls
// that are on, those whose names hold "Headphone" and neither "Mic" nor "Phantom", without their
// " Jack".
std::vector<std::string> PluggedHeadphones(const std::vector<JackControl>& controls);

// The label the kernel gives the headphone out of `config`: "Front Headphone" at the front of the
// computer, "Dock Headphone" on a docking station, otherwise "Headphone".
std::string HeadphoneLabelOf(std::uint32_t config);

// Whether the card's jack controls can choose the endpoint: only an analog output (or one that
// may be) without a port that tells which of its outputs plays.
bool JackControlsCanDecide(PortKind port, OutputKind kind);
