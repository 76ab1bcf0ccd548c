#include "alsa_configuration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "alsa_config_keys.h"
#include "bounded_file.h"
#include "contained_run.h"
#include "folder_entries.h"
#include "loaded_library.h"

namespace {

// alsa-lib's configuration node, which it keeps opaque.
struct SndConfig;

// The few functions of alsa-lib's configuration API that are asked, as its documentation gives
// them, found in the library at run time: most systems that read no configuration of the user's
// never load it.
struct AlsaFunctions {
  int (*configUpdateRef)(SndConfig** top);
  void (*configUnref)(SndConfig* top);
  int (*configSearch)(SndConfig* config, const char* key, SndConfig** result);
  int (*configSearchHooks)(SndConfig* config, const char* key, SndConfig** result);
  int (*configSearchDefinition)(SndConfig* config, const char* base, const char* name,
                                SndConfig** result);
  int (*configGetString)(const SndConfig* config, const char** value);
  int (*configGetAscii)(const SndConfig* config, char** value);
  int (*configCopy)(SndConfig** copy, SndConfig* source);
  int (*configEvaluate)(SndConfig* config, SndConfig* root, SndConfig* privateData,
                        SndConfig** result);
  int (*configDelete)(SndConfig* config);
};

// Loads alsa-lib once; it stays loaded to the end of the run, which is near.
bool LoadAlsa(AlsaFunctions& alsa) {
  void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  return library != nullptr &&
         FindFunction(library, "snd_config_update_ref", alsa.configUpdateRef) &&
         FindFunction(library, "snd_config_unref", alsa.configUnref) &&
         FindFunction(library, "snd_config_search", alsa.configSearch) &&
         FindFunction(library, "snd_config_search_hooks", alsa.configSearchHooks) &&
         FindFunction(library, "snd_config_search_definition", alsa.configSearchDefinition) &&
         FindFunction(library, "snd_config_get_string", alsa.configGetString) &&
         FindFunction(library, "snd_config_get_ascii", alsa.configGetAscii) &&
         FindFunction(library, "snd_config_copy", alsa.configCopy) &&
         FindFunction(library, "snd_config_evaluate", alsa.configEvaluate) &&
         FindFunction(library, "snd_config_delete", alsa.configDelete);
}

// Whether there is a file at the path `first` and `second` join into (none where that is longer
// than a path can be), joined without an allocation: this is asked on every run without a server.
bool ExistsAt(std::string_view first, std::string_view second = {}) {
  char path[PATH_MAX];
  if (first.size() + second.size() >= sizeof path) return false;
  // An empty view's data may be null, which memcpy may not be given.
  if (!first.empty()) std::memcpy(path, first.data(), first.size());
  if (!second.empty()) std::memcpy(path + first.size(), second.data(), second.size());
  path[first.size() + second.size()] = '\0';
  struct stat status {};
  return stat(path, &status) == 0;
}

std::string_view Environment(const char* name) {
  const char* const value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The most levels of definitions written inside one another that are read: far beyond any real
// file's, and within the stack of the child process that reads them.
constexpr int kMaxInlineDepth = 1000;
// The most names that only name another definition that are followed to one.
constexpr int kMaxAliasSteps = 16;

// The definitions of ALSA's PCMs, read from its configuration as alsa-lib expands them.
class PcmDefinitions {
 public:
  PcmDefinitions(const AlsaFunctions& alsa, SndConfig* top) : alsa_(alsa), top_(top) {}

  std::optional<PcmDefinition> Define(const std::string& name) const {
    SndConfig* expanded = nullptr;
    if (alsa_.configSearchDefinition(top_, "pcm", name.c_str(), &expanded) >= 0) {
      PcmDefinition pcm = Convert(expanded, 0);
      alsa_.configDelete(expanded);
      return pcm;
    }
    return ArgumentsOf(name);
  }

 private:
  // The text of a node (a number as its digits), or nothing.
  std::optional<std::string> Ascii(const SndConfig* node) const {
    char* ascii = nullptr;
    if (alsa_.configGetAscii(node, &ascii) < 0 || ascii == nullptr) return std::nullopt;
    std::string text = ascii;
    std::free(ascii);
    return text;
  }

  // The text of the node's `key`, or nothing.
  std::optional<std::string> Text(SndConfig* node, const char* key) const {
    SndConfig* found = nullptr;
    if (alsa_.configSearch(node, key, &found) < 0) return std::nullopt;
    return Ascii(found);
  }

  PcmDefinition Convert(SndConfig* node, int depth) const {
    PcmDefinition pcm;
    const char* named = nullptr;
    if (alsa_.configGetString(node, &named) >= 0 && named != nullptr) {
      pcm.slaveName = named;  // a definition that only names another PCM
      return pcm;
    }
    pcm.type = Text(node, "type").value_or("");
    if (pcm.type == "hw") {
      pcm.card = Text(node, "card");
      pcm.device = Text(node, "device").value_or("0");  // the hw plugin's own default
      return pcm;
    }
    // Where the sound goes on: an asym's playback side, or the slave's PCM, which a slave given
    // by name (pcm_slave.NAME) holds in its own definition.
    SndConfig* slave = nullptr;
    if (pcm.type == "asym") {
      if (alsa_.configSearch(node, "playback.pcm", &slave) < 0) return pcm;
    } else if (alsa_.configSearch(node, "slave", &slave) < 0) {
      return pcm;
    }
    const char* slaveDefinition = nullptr;
    if (pcm.type != "asym" && alsa_.configGetString(slave, &slaveDefinition) >= 0) {
      SndConfig* expanded = nullptr;
      if (alsa_.configSearchDefinition(top_, "pcm_slave", slaveDefinition, &expanded) < 0) {
        return pcm;
      }
      FollowSlave(expanded, "pcm", depth, pcm);
      alsa_.configDelete(expanded);
    } else {
      FollowSlave(slave, pcm.type == "asym" ? nullptr : "pcm", depth, pcm);
    }
    return pcm;
  }

  // The PCM that `slave` (or its `key`) names or defines, as the one `pcm` plays into.
  void FollowSlave(SndConfig* slave, const char* key, int depth, PcmDefinition& pcm) const {
    SndConfig* target = slave;
    if (key != nullptr && alsa_.configSearch(slave, key, &target) < 0) return;
    const char* named = nullptr;
    if (alsa_.configGetString(target, &named) >= 0 && named != nullptr) {
      pcm.slaveName = named;
    } else if (depth < kMaxInlineDepth) {
      pcm.slave.push_back(Convert(target, depth + 1));
    }
  }

  // A definition that cannot be expanded here: ALSA's own "default" asks the cards' control
  // devices which card-specific definition to use, which a machine laid out as a tree (or one
  // whose devices the user may not open) does not answer. Its arguments still say where it
  // plays: each as given after the name ("dmix:1,3", "default:CARD=1"), otherwise as its default
  // evaluates (ALSA_PCM_CARD, ALSA_CARD, defaults.pcm.card; defaults.pcm.dmix.device), the card
  // by CARD and the device by DEV, where the PCM takes one.
  std::optional<PcmDefinition> ArgumentsOf(const std::string& name) const {
    const std::size_t colon = name.find(':');
    SndConfig* const raw = Unexpanded(name.substr(0, colon));
    if (raw == nullptr) return std::nullopt;
    const std::string_view given =
        colon == std::string::npos ? std::string_view() : std::string_view(name).substr(colon + 1);
    const auto argument = [&](const char* key) {
      std::optional<std::string> value = GivenArgument(raw, given, key);
      return value ? value : EvaluatedDefault(raw, key);
    };
    std::optional<std::string> card = argument("CARD");
    if (!card) return std::nullopt;
    return PcmDefinition{"", std::move(card), std::nullopt, {}, argument("DEV")};
  }

  // The default of the PCM's argument `key`, evaluated; nothing where it has none.
  std::optional<std::string> EvaluatedDefault(SndConfig* raw, const std::string& key) const {
    SndConfig* fallback = nullptr;
    if (alsa_.configSearch(raw, ("@args." + key + ".default").c_str(), &fallback) < 0) {
      return std::nullopt;
    }
    SndConfig* evaluated = nullptr;
    if (alsa_.configCopy(&evaluated, fallback) < 0) return std::nullopt;
    std::optional<std::string> value;
    if (alsa_.configEvaluate(evaluated, top_, nullptr, nullptr) >= 0) value = Ascii(evaluated);
    alsa_.configDelete(evaluated);
    return value;
  }

  // The definition of the PCM `base` as written, its file loaded where a hook loads it, through
  // the names that only name another definition ("pcm.default cards.pcm.default"); a name with
  // a dot is a whole key, one without is the PCM's.
  SndConfig* Unexpanded(const std::string& base) const {
    std::string key = "pcm." + base;
    for (int step = 0; step < kMaxAliasSteps; ++step) {
      SndConfig* raw = nullptr;
      if (alsa_.configSearchHooks(top_, key.c_str(), &raw) < 0) return nullptr;
      const char* alias = nullptr;
      if (alsa_.configGetString(raw, &alias) < 0 || alias == nullptr) return raw;
      key = std::string_view(alias).find('.') != std::string_view::npos
                ? std::string(alias)
                : "pcm." + std::string(alias);
    }
    return nullptr;
  }

  // The argument `key` among `arguments`, "CARD=1,DEV=0" or "1,0" in the order of @args.
  std::optional<std::string> GivenArgument(SndConfig* raw, std::string_view arguments,
                                           std::string_view key) const {
    for (int position = 0; !arguments.empty(); ++position) {
      const std::size_t comma = arguments.find(',');
      std::string_view argument = arguments.substr(0, comma);
      arguments = comma == std::string_view::npos ? "" : arguments.substr(comma + 1);
      const std::size_t equals = argument.find('=');
      if (equals != std::string_view::npos) {
        if (argument.substr(0, equals) == key) return std::string(argument.substr(equals + 1));
        continue;
      }
      if (Text(raw, ("@args." + std::to_string(position)).c_str()) == key) {
        return std::string(argument);
      }
    }
    return std::nullopt;
  }

  const AlsaFunctions& alsa_;
  SndConfig* const top_;
};

// Reads the configuration and hands `decide` its definitions, in the contained child.
std::optional<AlsaOutput> ReadAlsaConfiguration(const OutputOfDefinitions& decide) {
  AlsaFunctions alsa{};
  if (!LoadAlsa(alsa)) return std::nullopt;
  SndConfig* top = nullptr;
  if (alsa.configUpdateRef(&top) < 0 || top == nullptr) return std::nullopt;
  const PcmDefinitions definitions(alsa, top);
  std::optional<AlsaOutput> output =
      decide([&definitions](const std::string& name) { return definitions.Define(name); });
  alsa.configUnref(top);
  return output;
}

// The child's answer: the card, a newline, and the device's number where there is one; nothing
// for no output. No card's number or id holds a newline.
std::string AnswerOf(const std::optional<AlsaOutput>& output) {
  if (!output || output->card.empty() || output->card.find('\n') != std::string::npos ||
      output->card.find('\0') != std::string::npos) {
    return "";
  }
  return output->card + "\n" + (output->device ? std::to_string(*output->device) : "");
}

std::optional<AlsaOutput> OutputOfAnswer(const std::string& answer) {
  const std::size_t newline = answer.find('\n');
  if (newline == 0 || newline == std::string::npos) return std::nullopt;
  AlsaOutput output{answer.substr(0, newline)};
  const std::string_view device = std::string_view(answer).substr(newline + 1);
  if (device.empty()) return output;
  output.device = WholeDecimal(device, kMaxPcmDevice);
  if (!output.device) return std::nullopt;
  return output;
}

// Where packages keep the drop-ins they link into the folders alsa-lib loads: alsa-lib's plugins'
// and the sound servers', which add plugins, or make a server's the default.
constexpr std::string_view kPackagedDropIns = "/usr/share/alsa/alsa.conf.d/";
// A drop-in longer than this is not read, and so can decide; real ones are under 2 KB.
constexpr std::size_t kMaxDropInBytes = 64 * 1024;

// alsa-lib reads a configuration in a few milliseconds, and its hooks connect nowhere; a file
// that blocks, grows without end or nests past its parser's stack is given up on by then.
constexpr RunBounds kAlsaBounds{500, std::size_t{256} << 20, 4096};

// Whether the entry `name` of the folder open as `folder` is a link into the packages' folder of
// drop-ins. `name` ends in the listing's NUL.
bool IsPackagedDropIn(int folder, std::string_view name) {
  char target[PATH_MAX];
  // The raw call: the C library's wrapper would be one more symbol to bind at every start.
  const long length = syscall(SYS_readlinkat, folder, name.data(), target, sizeof target);
  return length > 0 &&
         StartsWith(std::string_view(target, static_cast<std::size_t>(length)), kPackagedDropIns);
}

// What the drop-in at `path` defines; nothing where it cannot be read (alsa-lib cannot read it
// either).
std::optional<ConfigurationKeys> DropInKeys(const std::string& path) {
  std::string text;
  const std::optional<BoundedRead> read = ReadBoundedFile(
      path, [&text](std::string_view piece) { text.append(piece); }, kMaxDropInBytes);
  if (!read) return std::nullopt;
  if (read->end == TextEnd::kCut) return ConfigurationKeys{{}, {}, false, false};
  return ReadConfigurationKeys(text);
}

AlsaConfigurationFiles ReadFiles(const std::vector<const char*>& dropInFolders) {
  AlsaConfigurationFiles files;
  const std::string_view home = Environment("HOME");
  const std::string_view config = Environment("XDG_CONFIG_HOME");
  files.ownFile = !Environment("ALSA_CONFIG_PATH").empty() ||
                  (!home.empty() && ExistsAt(home, "/.asoundrc")) ||
                  (!config.empty() ? ExistsAt(config, "/alsa/asoundrc")
                                   : !home.empty() && ExistsAt(home, "/.config/alsa/asoundrc")) ||
                  ExistsAt("/etc/asound.conf") || ExistsAt("/usr/etc/asound.conf");
  // With a file of its own, the drop-ins cannot make it more likely that alsa-lib is asked.
  if (files.ownFile) return files;
  for (const char* const folder : dropInFolders) {
    ForEachFolderEntry(folder, [&](std::string_view name, unsigned char type, int fd) {
      if (name.front() == '.' || !EndsWith(name, ".conf") || type == DT_DIR) return;
      if (type == DT_LNK && IsPackagedDropIn(fd, name)) return;
      if (std::optional<ConfigurationKeys> keys =
              DropInKeys(std::string(folder) + "/" + std::string(name))) {
        files.dropIns.push_back(std::move(*keys));
      }
    });
  }
  return files;
}

}  // namespace

AlsaConfigurationFiles ReadAlsaConfigurationFiles(const std::vector<std::string>& dropInFolders) {
  std::vector<const char*> folders;
  for (const std::string& folder : dropInFolders) folders.push_back(folder.c_str());
  return ReadFiles(folders);
}

AlsaConfigurationFiles ReadAlsaConfigurationFiles() {
  return ReadFiles({"/var/lib/alsa/conf.d", "/usr/etc/alsa/conf.d", "/etc/alsa/conf.d"});
}

std::optional<AlsaOutput> AskAlsaConfiguration(const OutputOfDefinitions& decide) {
  const std::optional<std::string> answer = RunContained(
      [&decide] {
        // Asked only once no sound server answered: a hook that looks for one (PulseAudio's,
        // which makes its plugin the default where a server runs) is pointed at a server that
        // cannot be there, and at no X display to ask for one, so that it fails at once, and
        // neither starts a server nor waits on one again.
        static char noServer[] = "PULSE_SERVER=unix:/nonexistent/jackreport";
        std::vector<char*> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
          if (!StartsWith(*variable, "PULSE_SERVER=") && !StartsWith(*variable, "DISPLAY=")) {
            variables.push_back(*variable);
          }
        }
        variables.push_back(noServer);
        variables.push_back(nullptr);
        environ = variables.data();
        return AnswerOf(ReadAlsaConfiguration(decide));
      },
      kAlsaBounds);
  return answer ? OutputOfAnswer(*answer) : std::nullopt;
}
