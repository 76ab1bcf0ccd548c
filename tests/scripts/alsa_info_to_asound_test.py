#!/usr/bin/env python3
"""The alsa-info converter's readings of a report's lines: `aplay -l` device lines, the card
list, and crafted lines that must convert in time that grows with their length."""

import pathlib
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import alsa_info_to_asound  # noqa: E402


def report(*sections):
    """A report of (title, lines) sections, as alsa-info writes them."""
    text = []
    for title, lines in sections:
        text += [f"!!{title}", "!!" + "-" * len(title), ""] + list(lines) + [""]
    return "\n".join(text) + "\n"


class AplayLines(unittest.TestCase):
    def test_ids_and_names(self):
        cases = [
            ("card 0: PCH [HDA Intel PCH], device 0: ALC892 Analog [ALC892 Analog]",
             (0, 0), ("ALC892 Analog", "ALC892 Analog")),
            ("card 1: NVidia [HDA NVidia], device 7: HDMI 1 [DELL U2415]", (1, 7), ("HDMI 1", "DELL U2415")),
            ("card 0: PCH [HDA Intel PCH], device 3: HDMI 0 []", (0, 3), ("HDMI 0", "")),
            ("card 0: PCH [HDA Intel PCH], device 2: Jack Out", (0, 2), ("Jack Out", "")),
            ("card 0: PCH [HDA Intel PCH], device 4: a [b] c", (0, 4), ("a [b] c", "")),
            ("card 0: PCH [x], device 0: ], device 1: y [z]", (0, 0), ("], device 1: y", "z")),
        ]
        for line, key, expected in cases:
            with self.subTest(line=line):
                playback, _ = alsa_info_to_asound.playback_devices([line], in_playback=True)
                self.assertEqual(playback, {key: expected})

    def test_capture_devices_are_not_played(self):
        lines = ["**** List of CAPTURE Hardware Devices ****",
                 "card 0: PCH [HDA Intel PCH], device 0: ALC892 Analog [ALC892 Analog]"]
        self.assertEqual(alsa_info_to_asound.playback_devices(lines, in_playback=True), ({}, {}))


class CardList(unittest.TestCase):
    def test_only_a_cards_first_line_names_it(self):
        lines = [" 0 [PCH            ]: HDA-Intel - HDA Intel PCH",
                 "                      1 [Ghost ]: HDA-Intel - Ghost",
                 "10 [Headset        ]: USB-Audio - USB Headset",
                 "                      Logitech USB Headset at usb-0000:00:1d.0-1.2"]
        self.assertEqual(alsa_info_to_asound.card_list(lines),
                         [(0, "PCH", "HDA-Intel"), (10, "Headset", "USB-Audio")])


class CraftedLines(unittest.TestCase):
    """Lines of 40 KB made to make a pattern try every place again: each report converts
    within a second (quadratic matching took seconds at this length)."""

    LENGTH = 40_000

    def converts_quickly(self, text):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "report"
            path.write_text(text)
            start = time.monotonic()
            try:
                alsa_info_to_asound.main(path, pathlib.Path(folder) / "tree",
                                         pathlib.Path(folder) / "sound")
            except alsa_info_to_asound.NotAReport:
                pass
            self.assertLess(time.monotonic() - start, 1.0)

    def test_each_kind_of_line(self):
        n = self.LENGTH // 2
        card = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"
        lines = {
            "brackets after a device": "card 0: x [], device 0: " + " [" * n,
            "brackets before the device": "card 0: x [" + "], device 0" * (n // 6),
            "digits of a device": "card 0: x [], device " + "1" * self.LENGTH,
            "a long id": "card 0: " + "x" * self.LENGTH,
            "a card's brackets": " 0 [" + "] " * n,
            "spaces before a card": " " * self.LENGTH + "0 [",
            "a sysfs name": "/sys/class/sound/hwC0D0/" + "a" * self.LENGTH,
            "an address": "Address: " + "1" * self.LENGTH,
        }
        for name, line in lines.items():
            with self.subTest(name):
                # Alone, as a pasted `aplay -l`, and in each section that reads such lines.
                self.converts_quickly(line + "\n")
                self.converts_quickly(report(
                    ("Soundcards recognised by ALSA", [card, line]),
                    ("Aplay/Arecord output", ["**** List of PLAYBACK Hardware Devices ****", line]),
                    ("HDA-Intel Codec information", ["Codec: x", line]),
                    ("Sysfs Files", [line])))


if __name__ == "__main__":
    unittest.main()
