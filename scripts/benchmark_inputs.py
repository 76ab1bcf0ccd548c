#!/usr/bin/env python3
"""benchmark_inputs.py CODECS FOLDER: lays out the benchmark's machines in FOLDER, each a
/proc/asound tree of one card with one codec file, card0/codec#0:

  small     the smallest real codec text in CODECS that describes pins (a few KB)
  largest   the largest real codec text in CODECS
  256k      the largest one, followed by widgets that are no pins, to 256 KiB
  1m        the same, to just under the program's 1 MiB bound

Each machine's card also has the playback device's info, with an analog PCM's id, and, as a
live machine has it, the HD-Audio driver's record of the codec's pins in
FOLDER/sound-class/NAME/hwC0D0 (the codec's pins as it read them at start, no fixup, no
retasking), to be shown as /sys/class/sound.

Prints one line per machine: its name and its codec file's size in bytes."""

import pathlib
import re
import subprocess
import sys
import tempfile

CARDS = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n" \
        "                      HDA Intel PCH at 0xf7f10000 irq 31\n"
KIB = 1024


def real_codec_texts(codecs):
    """Every codec file of every machine in CODECS, as alsa_info_to_asound.py lays them out."""
    converter = pathlib.Path(__file__).with_name("alsa_info_to_asound.py")
    texts = []
    with tempfile.TemporaryDirectory() as scratch:
        for report in sorted(pathlib.Path(codecs).iterdir()):
            if report.name == "README.md":
                continue
            tree = pathlib.Path(scratch) / report.name
            subprocess.run([sys.executable, str(converter), str(report), str(tree)], check=True)
            texts += [path.read_text() for path in sorted(tree.glob("card*/codec#*"))]
    return texts


def padded(text, size):
    """`text` followed by audio mixer widgets, which hold no pin default, up to `size` bytes."""
    node, pieces, length = 0x100, [text], len(text)
    while True:
        widget = (f"Node 0x{node:x} [Audio Mixer] wcaps 0x20010b: Stereo Amp-In\n"
                  "  Amp-In caps: ofs=0x00, nsteps=0x00, stepsize=0x00, mute=1\n"
                  "  Amp-In vals:  [0x00 0x00] [0x80 0x80]\n"
                  "  Connection: 2\n     0x0c 0x0d\n")
        if length + len(widget) > size:
            return "".join(pieces)
        pieces.append(widget)
        length += len(widget)
        node += 1


def main(codecs, folder):
    texts = real_codec_texts(codecs)
    with_pins = [text for text in texts if "[Pin Complex]" in text]
    largest = max(texts, key=len)
    machines = {
        "small": min(with_pins, key=len),
        "largest": largest,
        "256k": padded(largest, 256 * KIB),
        "1m": padded(largest, 1024 * KIB - 1),
    }
    for name, text in machines.items():
        card = pathlib.Path(folder) / name / "card0"
        (card / "pcm0p").mkdir(parents=True)
        (card.parent / "cards").write_text(CARDS)
        (card / "codec#0").write_text(text)
        (card / "pcm0p" / "info").write_text(
            "card: 0\ndevice: 0\nsubdevice: 0\nstream: PLAYBACK\nid: ALC892 Analog\n"
            "name: ALC892 Analog\n")
        record = pathlib.Path(folder) / "sound-class" / name / "hwC0D0"
        record.mkdir(parents=True)
        (record / "init_pin_configs").write_text("".join(
            f"0x{int(node, 16):02x} 0x{config.lower()}\n"
            for node, config in re.findall(
                r"^Node 0x([0-9a-fA-F]+) \[Pin Complex\].*?^  Pin Default 0x([0-9a-fA-F]{8})",
                text, re.M | re.S)))
        (record / "driver_pin_configs").write_text("")
        (record / "user_pin_configs").write_text("")
        print(name, len(text.encode()))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
