#!/usr/bin/env python3
"""benchmark_inputs.py CODECS FOLDER: lays out the benchmark's machines in FOLDER, each a
/proc/asound tree of one card with one codec file, card0/codec#0:

  small     the smallest real codec text in CODECS that describes pins (a few KB)
  largest   the largest real codec text in CODECS
  256k      the largest one, followed by widgets that are no pins, to 256 KiB
  1m        the same, to just under the program's 1 MiB bound

Prints one line per machine: its name and its codec file's size in bytes."""

import pathlib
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
        print(name, len(text.encode()))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
