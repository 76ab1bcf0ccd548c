#!/usr/bin/env python3
"""alsa_info_to_asound.py REPORT FOLDER [SOUND_CLASS [CONFIGURATION]]: lays out the sound cards
of an alsa-info report (or of one bare codec file; `-` reads it from standard input; a report
pasted with every line indented, as forums and mail quote it, is read as the report itself) in
FOLDER as /proc/asound shows them: FOLDER/cards, FOLDER/cardN/codec#A and a
FOLDER/cardN/pcmDp/info for every playback device, with the id and name `aplay -l` gives it.
With SOUND_CLASS, the report's sysfs files of the HD-Audio driver (its record of each codec's
pins, /sys/class/sound/hwCcDa/init_pin_configs, driver_pin_configs and user_pin_configs, with the
rest of that folder the report holds) are laid out there as /sys/class/sound shows them; a report
without them leaves it empty. With CONFIGURATION, the machine's own ALSA configuration files that
the report holds (its "System wide config file (/etc/asound.conf)" and "User specific config file
(~/.asoundrc)") are written there as asound.conf and asoundrc, where they define anything; one
that names a library, a hook or another file is left out with a note on standard error, as it
would load code or read files of this machine's. `--playing FOLDER` prints the cards of a
laid-out FOLDER that can play, lowest first, a line each: the number, the id, the first playback
device and its PCM id, apart by tabs. For checking the Linux audio layer by hand on real
machines' codec information, and for the benchmark."""

import os
import pathlib
import re
import sys

# No number is taken beyond what the kernel writes and the Linux audio layer reads: a line that
# holds a larger one counts as none.
MAX_CARD = 255
MAX_CODEC_ADDRESS = 15
MAX_PCM_DEVICE = 9999


def within(digits, limit):
    """Whether the decimal `digits` are a number of at most `limit` (read without converting a
    number of thousands of digits, which Python refuses)."""
    return len(digits) <= len(str(limit)) and int(digits) <= limit


def sections(lines):
    """The report's sections by title: the lines between a '!!Title' line and the next '!!'."""
    found, title = {}, None
    for line in lines:
        if line.startswith("!!"):
            if not line.startswith("!!-") and not line.startswith("!!#"):
                title = line[2:].strip()
                found.setdefault(title, [])
            continue
        if title is not None:
            found[title].append(line)
    return found


def codec_groups(lines):
    """Codec files one after another; a card's codecs count up by address, so a new card begins
    where an address does not rise."""
    groups, current, last_address = [], None, None
    for line in lines:
        if line.startswith("Codec:"):
            current = [line]
            continue
        if current is None:
            continue
        current.append(line)
        match = re.match(r"Address: (\d+)", line)
        if match and len(current) == 2 and within(match.group(1), MAX_CODEC_ADDRESS):
            address = int(match.group(1))
            if last_address is None or address <= last_address:
                groups.append({})
            groups[-1][address] = current
            last_address = address
    return groups


def playback_devices(lines, in_playback):
    """The playback devices of `aplay -l` lines, "card N: ID [NAME], device D: PCM_ID [PCM_NAME]",
    as {(card, device): (pcm id, pcm name)}, and the cards they name, {card: (id, name)}. The
    lines after a capture heading (or a prompt of `arecord -l`) are capture devices until the
    next playback heading (or `aplay -l`)."""
    playback, cards = {}, {}
    for line in lines:
        if "PLAYBACK Hardware Devices" in line or re.search(r"\baplay -l\b", line):
            in_playback = True
        elif "CAPTURE Hardware Devices" in line or re.search(r"\barecord -l\b", line):
            in_playback = False
        match = APLAY_DEVICE.match(line)
        if (in_playback and match and within(match.group(1), MAX_CARD)
                and within(match.group(4), MAX_PCM_DEVICE)):
            card = int(match.group(1))
            cards.setdefault(card, (match.group(2), match.group(3)))
            playback[(card, int(match.group(4)))] = pcm_id_and_name(line[match.end():])
    return playback, cards


# The head of an `aplay -l` device line, up to its PCM's id and name. Every part of it is ended
# by text the part cannot hold, so matching it takes time that grows with the line, not its
# square.
APLAY_DEVICE = re.compile(r"card (\d+): (\S+) \[(.*?)\], device (\d+): ")


def pcm_id_and_name(rest):
    """A device line's "PCM_ID [PCM_NAME]": the name is in the brackets that end the line,
    opened by the first " [" (an id holds none); without them the whole is the id."""
    opening = rest.find(" [")
    if rest.endswith("]") and opening >= 0:
        return rest[:opening], rest[opening + 2:-1]
    return rest, ""


def card_list(lines):
    """The cards of a /proc/asound/cards text, " N [ID    ]: DRIVER - NAME" lines, as (number, id,
    driver); lines with a number beyond the kernel's count as none. The kernel right-aligns the
    number in two columns and indents the long name's line by 22 spaces, so only a line with at
    most one space before its number names a card: a long name that reads like a card line names
    none."""
    cards = []
    for line in lines:
        match = re.match(r" ?(\d+) \[([^]]*)\]: (\S+)", line)
        if match and within(match.group(1), MAX_CARD):
            cards.append((int(match.group(1)), match.group(2).strip(), match.group(3)))
    return cards


def sound_class_files(lines):
    """The report's files of /sys/class/sound/hwCcDa/, a "/sys/class/sound/hwCcDa/NAME:" line each,
    then the file's lines up to a blank one, as {(folder, name): lines}. Card and codec numbers
    beyond the kernel's make a file count as none."""
    files, current = {}, None
    for line in lines:
        match = re.match(r"/sys/class/sound/hwC(\d+)D(\d+)/([a-z_]+):$", line)
        if match:
            current = None
            if within(match.group(1), MAX_CARD) and within(match.group(2), MAX_CODEC_ADDRESS):
                folder = f"hwC{int(match.group(1))}D{int(match.group(2))}"
                current = files.setdefault((folder, match.group(3)), [])
        elif not line.strip():
            current = None
        elif current is not None:
            current.append(line)
    return files


def without_common_indent(lines):
    """The lines without the indent that every one that is not blank begins with."""
    indents = [line[:len(line) - len(line.lstrip(" \t"))] for line in lines if line.strip()]
    if not indents:
        return lines
    common = os.path.commonprefix(indents)
    return [line[len(common):] if line.startswith(common) else line.lstrip(" \t")
            for line in lines]


def playing_cards(folder):
    """The cards a laid-out FOLDER holds that can play, lowest first, as (number, id, first
    playback device, its PCM id)."""
    cards = card_list((folder / "cards").read_text().splitlines())
    playing = []
    for number, card_id, _ in cards:
        devices = sorted(int(pcm.name[3:-1]) for pcm in (folder / f"card{number}").glob("pcm*p")
                         if pcm.name[3:-1].isdigit())
        if devices:
            info = (folder / f"card{number}" / f"pcm{devices[0]}p" / "info").read_text()
            pcm_id = next((line[4:] for line in info.splitlines() if line.startswith("id: ")), "")
            playing.append((number, card_id, devices[0], pcm_id))
    return playing


# The configuration files alsa-info copies into its report, by their sections' titles, and the
# names they are written under.
CONFIGURATION_FILES = {
    "System wide config file (/etc/asound.conf)": "asound.conf",
    "User specific config file (~/.asoundrc)": "asoundrc",
}

# What in an ALSA configuration would load code or read a file here: a library named for a hook,
# a function or a plugin, a hook, an include. Matched anywhere, comments too, which can only
# leave out more.
LOADS_OR_READS = re.compile(r"\blib\b|@hooks|<")


def configuration_files(found):
    """The report's ALSA configuration files that define anything, by the name they are written
    under, each with its text or, where it would load code or read files, None."""
    files = {}
    for title, name in CONFIGURATION_FILES.items():
        text = found.get(title, [])
        if not any(line.strip() and not line.lstrip().startswith("#") for line in text):
            continue
        joined = "\n".join(text) + "\n"
        files[name] = None if LOADS_OR_READS.search(joined) else joined
    return files


class NotAReport(Exception):
    """The report cannot be read, or holds nothing to lay out."""


def main(report_path, folder_path, sound_class_path=None, configuration_path=None):
    try:
        if str(report_path) == "-":
            lines = sys.stdin.buffer.read().decode(errors="replace").splitlines()
        else:
            lines = pathlib.Path(report_path).read_text(errors="replace").splitlines()
    except OSError as error:
        raise NotAReport(f"cannot read {report_path}: {error.strerror}") from error
    lines = without_common_indent(lines)
    folder = pathlib.Path(folder_path)

    if lines and lines[0].startswith("Codec:"):
        cards_text = [" 0 [Codec          ]: HDA-Intel - HDA Intel", "                      HDA Intel"]
        groups = codec_groups(lines)
        playback = {(0, 0): ("Codec Analog", "Codec Analog")}
        sysfs = {}
        configuration = {}
    else:
        found = sections(lines)
        cards_text = [l for l in found.get("Soundcards recognised by ALSA", []) if l.strip()]
        groups = codec_groups(found.get("HDA-Intel Codec information", []))
        # Without the report's sections (`aplay -l` pasted alone), its lines are all there is.
        aplay_lines = found.get("Aplay/Arecord output", []) if found else lines
        playback, card_ids = playback_devices(aplay_lines, in_playback=not found)
        sysfs = sound_class_files(found.get("Sysfs Files", []))
        configuration = configuration_files(found)
        if not cards_text:
            # The cards `aplay -l` names, as /proc/asound/cards would list them.
            for number, (card_id, card_name) in sorted(card_ids.items()):
                cards_text += [f"{number:2} [{card_id:<15}]: {card_name} - {card_name}",
                               f"                      {card_name}"]

    cards = card_list(cards_text)
    # A machine whose cards hold no HD-Audio codec (a SoundWire laptop's, say) is laid out like
    # any other: its cards without codec files.
    if not groups and not cards:
        raise NotAReport(f"{report_path} holds no sound card and no HD-Audio codec information: "
                         "not an alsa-info report")
    folder.mkdir(parents=True, exist_ok=True)
    card_numbers = [number for number, _, _ in cards]
    # HD-Audio codecs belong to the HD-Audio driver's cards and to the SOF driver's.
    hda_numbers = [number for number, _, driver in cards
                   if driver == "HDA-Intel" or driver.startswith("sof-")]
    numbers = hda_numbers if len(hda_numbers) >= len(groups) else card_numbers or list(range(len(groups)))

    (folder / "cards").write_text("\n".join(cards_text) + "\n")
    for number in card_numbers:
        (folder / f"card{number}").mkdir(exist_ok=True)
    for number, codecs in zip(numbers, groups):
        card = folder / f"card{number}"
        card.mkdir(exist_ok=True)
        for address, text in codecs.items():
            (card / f"codec#{address}").write_text("\n".join(text) + "\n")
    for (number, device), (pcm_id, name) in sorted(playback.items()):
        pcm = folder / f"card{number}" / f"pcm{device}p"
        pcm.mkdir(parents=True, exist_ok=True)
        (pcm / "info").write_text(
            f"card: {number}\ndevice: {device}\nsubdevice: 0\nstream: PLAYBACK\nid: {pcm_id}\nname: {name}\n")
    if sound_class_path is not None:
        sound_class = pathlib.Path(sound_class_path)
        sound_class.mkdir(parents=True, exist_ok=True)
        for (codec, name), text in sorted(sysfs.items()):
            (sound_class / codec).mkdir(exist_ok=True)
            (sound_class / codec / name).write_text("".join(line + "\n" for line in text))
    if configuration_path is not None:
        configuration_folder = pathlib.Path(configuration_path)
        configuration_folder.mkdir(parents=True, exist_ok=True)
        for name, text in configuration.items():
            if text is None:
                print(f"alsa_info_to_asound.py: the report's {name} is not used: it names a "
                      "library, a hook or another file, which would load code or read files of "
                      "this machine's", file=sys.stderr)
            else:
                (configuration_folder / name).write_text(text)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--playing":
        # For report_from_alsa_info.sh: a laid-out folder's cards that can play, a line each.
        for card in playing_cards(pathlib.Path(sys.argv[2])):
            print("\t".join(str(field) for field in card))
        sys.exit(0)
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    try:
        main(*sys.argv[1:])
    except NotAReport as problem:
        print(f"alsa_info_to_asound.py: {problem}", file=sys.stderr)
        sys.exit(2)
    except KeyboardInterrupt:
        sys.exit(130)
