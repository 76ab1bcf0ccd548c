#!/usr/bin/env python3
"""lay_out_fixtures.py TREES SHARED DEST: the trees the tests run the program on, laid out in
DEST/asound: a copy of our own trees in TREES, with the codec files of those that are real
machines' filled in from the machines' reports in SHARED (../shared beside the project), as
scripts/alsa_info_to_asound.py lays a report out. Every machine of SHARED is also laid out whole,
in DEST/machines/NAME. Real machines' reports stay in SHARED: the project keeps no copy of them.
The jack controls of each machine's cards, as its report's "Alsactl output" section gives them
(what the kernel said of each jack when the report was taken), are written in
DEST/jack-controls/NAME/cardN, a line each: "on" or "off", the index and the name, by tabs.
Where a machine's report holds the HD-Audio driver's sysfs files (its record of each codec's
pins), they are laid out in DEST/sound-class/NAME as /sys/class/sound shows them, and
DEST/kernel-pins/NAME is the machine's tree with each such codec's pins in its codec files given
the values the kernel uses (the user's, else the driver's, else those it read at start): what a
report of the machine must describe with its sysfs files.
Where SHARED is absent, one line says so and only our own trees are laid out (not those that
hold a real machine's codecs); the tests of real machines then skip."""

import pathlib
import re
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import alsa_info_to_asound  # noqa: E402

# Our trees whose codec files are a real machine's: the tree, the machine's report, and the pins
# whose configuration default the tree changes (file, node, new default), so that the ports the
# machine prints alike can be told apart in a report.
REAL_CODECS = [
    ("dual-codecs", "modern-machines/alc662-alc233-dualcodecs--lenovo-thinkstation-p520", {}),
    ("hdmi-ports", "hda-codecs/92hd99bxx--hp-242-g2-notebook-pc-ccert-201309-14199", {}),
    ("hdmi-ports-marked", "hda-codecs/92hd99bxx--hp-242-g2-notebook-pc-ccert-201309-14199",
     {("card0/codec#0", 0x06): 0x18564010, ("card0/codec#0", 0x07): 0x18565010}),
    ("nvidia-ports", "hda-codecs/alc269vb-asus-g73", {}),
    ("nvidia-ports-marked", "hda-codecs/alc269vb-asus-g73",
     {("card1/codec#2", 0x05): 0x18563010}),
    ("sof-hda", "modern-machines/alc257-sof--lenovo-thinkpad-t14s-gen2i", {}),
    ("sof-soundwire", "modern-machines/sof-soundwire--dell-xps-17-9700", {}),
]


def with_defaults(text, defaults):
    """The codec text with the pins of `defaults` (node: default) given those defaults; only the
    hex value changes, which is what the program reads."""
    lines, node = [], None
    for line in text.splitlines(keepends=True):
        match = re.match(r"Node (0x[0-9a-fA-F]+) ", line)
        if match:
            node = int(match.group(1), 16)
        if node in defaults:
            line = re.sub(r"Pin Default 0x[0-9a-fA-F]{8}", "Pin Default 0x%08x" % defaults[node], line)
        lines.append(line)
    return "".join(lines)


def fill_codecs(tree, machine, marks):
    """The codec files of the machine's cards that the tree has a folder for."""
    for codec in sorted(machine.glob("card*/codec#*")):
        relative = codec.relative_to(machine).as_posix()
        if not (tree / codec.parent.name).is_dir():
            continue
        defaults = {node: value for (file, node), value in marks.items() if file == relative}
        (tree / relative).write_text(with_defaults(codec.read_text(), defaults))


def jack_controls(report_text):
    """The CARD-interface boolean controls named '... Jack' of each card in the report's
    "Alsactl output" section, by the card's id: (name, index, on) each."""
    cards, card, control = {}, None, None
    lines = alsa_info_to_asound.sections(report_text.splitlines()).get("Alsactl output", [])
    for line in lines:
        text = line.strip()
        match = re.match(r"state\.(\S+) \{$", line)
        if match:
            card = cards.setdefault(match.group(1), [])
        elif card is not None and re.match(r"\tcontrol\.\d+ \{$", line):
            control = {"index": "0"}
        elif control is not None and line == "\t}":
            if (control.get("iface") == "CARD" and control.get("type") == "BOOLEAN"
                    and control.get("name", "").endswith(" Jack")):
                card.append((control["name"], int(control["index"]), control.get("value") == "true"))
            control = None
        elif control is not None:
            match = re.match(r"(iface|name|index|value|type) (.*)$", text)
            if match and (match.group(1) == "index" or match.group(1) not in control):
                control[match.group(1)] = match.group(2).strip("'")
    return cards


def write_jack_controls(report, machine, dest):
    """The report's jack controls, each card's in a file of its own, numbered as its card list."""
    cards_file = machine / "cards"
    cards_text = cards_file.read_text().splitlines() if cards_file.is_file() else []
    numbers = {card_id: number for number, card_id, _ in alsa_info_to_asound.card_list(cards_text)}
    for card_id, controls in jack_controls(report.read_text(errors="replace")).items():
        if card_id not in numbers or not controls:
            continue
        dest.mkdir(parents=True, exist_ok=True)
        (dest / f"card{numbers[card_id]}").write_text("".join(
            f"{'on' if on else 'off'}\t{index}\t{name}\n" for name, index, on in controls))


def pin_list(path):
    """The pins of one of the driver's lists, "0xNN 0xXXXXXXXX" lines, as {node: default}."""
    pins = {}
    for line in path.read_text().splitlines() if path.is_file() else []:
        match = re.fullmatch(r"0x([0-9a-fA-F]{1,4}) 0x([0-9a-fA-F]{8})", line)
        if match:
            pins[int(match.group(1), 16)] = int(match.group(2), 16)
    return pins


def lay_out_kernel_pins(machine, sound_class, dest):
    """The machine's tree with the codec files of the codecs that `sound_class` keeps a record of
    given the pins the kernel uses."""
    shutil.copytree(machine, dest, symlinks=True)
    for folder in sorted(sound_class.iterdir()):
        match = re.fullmatch(r"hwC(\d+)D(\d+)", folder.name)
        codec = dest / f"card{match.group(1)}" / f"codec#{match.group(2)}"
        if not codec.is_file():
            continue
        used = pin_list(folder / "init_pin_configs")
        for name in ("driver_pin_configs", "user_pin_configs"):
            used.update({node: value for node, value in pin_list(folder / name).items()
                         if node in used})
        codec.write_text(with_defaults(codec.read_text(), used))


def main(trees, shared, dest):
    asound = dest / "asound"
    shutil.rmtree(dest, ignore_errors=True)
    shutil.copytree(trees, asound, symlinks=True)
    if not (shared / "modern-machines").is_dir() or not (shared / "hda-codecs").is_dir():
        print(f"SKIP real machines: {shared} is not there, so their tests are skipped")
        for name, _, _ in REAL_CODECS:
            shutil.rmtree(asound / name)
        return
    machines = dest / "machines"
    for corpus in ("hda-codecs", "modern-machines"):
        for report in sorted((shared / corpus).iterdir()):
            if report.suffix == ".md" or not report.is_file():
                continue
            sound_class = dest / "sound-class" / report.name
            try:
                alsa_info_to_asound.main(report, machines / report.name, sound_class)
            except alsa_info_to_asound.NotAReport:
                continue  # a fragment of a report (a sink listing, say): no machine to lay out
            write_jack_controls(report, machines / report.name, dest / "jack-controls" / report.name)
            if any(sound_class.iterdir()):
                lay_out_kernel_pins(machines / report.name, sound_class,
                                    dest / "kernel-pins" / report.name)
            else:
                sound_class.rmdir()
    for name, report, marks in REAL_CODECS:
        fill_codecs(asound / name, machines / pathlib.Path(report).name, marks)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*(pathlib.Path(argument) for argument in sys.argv[1:]))
