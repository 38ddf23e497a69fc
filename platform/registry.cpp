#include "platform/registry.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <system_error>

#include "platform/case_fold.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/settings_lock.h"

// The tree is kept in one text file, "registry.txt" of the configuration folder:
//
//   ; lines starting with ";" are comments
//   [Software\Quorvel\lpbulk]
//   sz DiretorioSeriesLP=/home/ana/quorvel/LPs/
//   expand Temp=%25HOME%25/tmp
//   dword Width=640
//   hex Fator=000000000000f03f
//
// A "[path]" line starts a key (the root is "[]"); the lines below it are its
// values: a type word (sz, expand, dword, hex), a blank, the name, "=" and the
// data. Names and texts are written as they are except for "%", control bytes
// and DEL, and "=" in names, which become "%" and two hex digits, so any bytes
// come back. DWORDs are decimal, binary data is hex. A key's parents exist
// whenever the key does. Lines the reader cannot take (comments, another type
// word, a value out of range, a key path that does not read, and whatever a
// newer or older program wrote) are kept byte for byte where they stand, so a
// write never loses what it did not understand.

namespace platform {
namespace {

struct Value {
  std::string name;
  RegistryType type;
  std::string data;  // the text, the bytes, or the DWORD as 4 little-endian bytes
  // A line that did not read as a value: written back as it was, never found by name.
  std::optional<std::string> verbatim;
};

struct Key {
  std::string path;
  std::vector<Value> values;
  // A block the reader could not take: the lines before the first key (no
  // header), or a header whose path does not read, kept as it was. Such a block
  // is never found by path.
  bool opaque = false;
  std::optional<std::string> header;
};

using Tree = std::vector<Key>;

constexpr char kHex[] = "0123456789abcdef";

// ---- names -----------------------------------------------------------------

// Drops the trailing backslash; nullopt for a path with an empty component.
std::optional<std::string> normalisePath(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return std::string();
  if (path.front() == '\\' || path.find("\\\\") != std::string_view::npos) return std::nullopt;
  return std::string(path);
}

bool isDescendant(std::string_view path, std::string_view ancestor) {
  if (ancestor.empty()) return !path.empty();
  return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
         equalsIgnoreCase(path.substr(0, ancestor.size()), ancestor);
}

Key* findKey(Tree& tree, std::string_view path) {
  for (Key& k : tree)
    if (!k.opaque && equalsIgnoreCase(k.path, path)) return &k;
  return nullptr;
}

Value* findValue(Key& key, std::string_view name) {
  for (Value& v : key.values)
    if (!v.verbatim && equalsIgnoreCase(v.name, name)) return &v;
  return nullptr;
}

// The key and all its parents; existing ones keep the letter case they have.
Key& ensureKey(Tree& tree, std::string_view path) {
  if (Key* k = findKey(tree, path)) return *k;
  if (!path.empty()) {
    const auto slash = path.rfind('\\');
    ensureKey(tree, slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash));
  }
  return tree.emplace_back(Key{std::string(path), {}, false, std::nullopt});
}

// ---- the file ----------------------------------------------------------------

std::string escape(std::string_view text, bool isName) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '%' || (isName && c == '=')) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string hexBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    out += kHex[static_cast<unsigned char>(c) >> 4];
    out += kHex[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

std::optional<std::string> fromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

std::string dwordBytes(std::uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::uint32_t dwordOf(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

struct TypeWord {
  RegistryType type;
  std::string_view word;
};
constexpr TypeWord kTypeWords[] = {{RegistryType::String, "sz"},
                                   {RegistryType::ExpandString, "expand"},
                                   {RegistryType::DWord, "dword"},
                                   {RegistryType::Binary, "hex"}};

std::string dataText(const Value& v) {
  switch (v.type) {
    case RegistryType::String:
    case RegistryType::ExpandString: return escape(v.data, false);
    case RegistryType::DWord: return std::to_string(dwordOf(v.data));
    case RegistryType::Binary: return hexBytes(v.data);
  }
  return {};
}

std::optional<std::string> dataOf(RegistryType type, std::string_view text) {
  switch (type) {
    case RegistryType::String:
    case RegistryType::ExpandString: return unescape(text);
    case RegistryType::DWord: {
      std::uint32_t value = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
      if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
      return dwordBytes(value);
    }
    case RegistryType::Binary: return fromHex(text);
  }
  return std::nullopt;
}

std::optional<Value> parseValueLine(std::string_view line) {
  const auto blank = line.find(' ');
  const auto equals = line.find('=');
  if (blank == std::string_view::npos || equals == std::string_view::npos || equals < blank) return std::nullopt;
  const std::string_view word = line.substr(0, blank);
  const auto typeWord =
      std::find_if(std::begin(kTypeWords), std::end(kTypeWords), [word](const TypeWord& t) { return t.word == word; });
  if (typeWord == std::end(kTypeWords)) return std::nullopt;
  auto name = unescape(line.substr(blank + 1, equals - blank - 1));
  auto data = dataOf(typeWord->type, line.substr(equals + 1));
  if (!name || !data) return std::nullopt;
  return Value{std::move(*name), typeWord->type, std::move(*data), std::nullopt};
}

Value verbatimLine(std::string_view line) { return Value{{}, RegistryType::String, {}, std::string(line)}; }

Tree parseTree(std::string_view text) {
  // The first block holds the lines before any key.
  Tree tree{Key{{}, {}, true, std::nullopt}};
  // An index, not a pointer: new keys move the others.
  std::size_t current = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view whole = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view line = whole;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      const auto raw = unescape(line.substr(1, line.size() - 2));
      if (const auto path = raw ? normalisePath(*raw) : std::nullopt) {
        const Key& key = ensureKey(tree, *path);
        current = static_cast<std::size_t>(&key - tree.data());
      } else {
        tree.push_back(Key{{}, {}, true, std::string(whole)});
        current = tree.size() - 1;
      }
      continue;
    }
    Key& key = tree[current];
    auto value = key.opaque || line.empty() || line[0] == ';' ? std::nullopt : parseValueLine(line);
    if (!value)
      key.values.push_back(verbatimLine(whole));
    else if (Value* existing = findValue(key, value->name))
      *existing = std::move(*value);
    else
      key.values.push_back(std::move(*value));
  }
  return tree;
}

std::string serializeTree(const Tree& tree) {
  std::string out;
  // A new file starts with a word on what it is.
  if (tree.empty() || tree.front().values.empty()) out = "; Quorvel settings\n";
  for (const Key& k : tree) {
    if (k.header)
      out.append(*k.header).append("\n");
    else if (!k.opaque)
      out.append("[").append(escape(k.path, false)).append("]\n");
    for (const Value& v : k.values) {
      if (v.verbatim) {
        out.append(*v.verbatim).append("\n");
        continue;
      }
      const auto word = std::find_if(std::begin(kTypeWords), std::end(kTypeWords),
                                     [&v](const TypeWord& t) { return t.type == v.type; });
      out.append(word->word).append(" ").append(escape(v.name, true)).append("=").append(dataText(v)).append("\n");
    }
  }
  return out;
}

// The tree as it is on disk; an empty tree when there is none. False when the
// file exists but cannot be read, so that no write replaces what it could not see.
bool loadTree(Tree& tree, std::string& error) {
  std::string bytes;
  if (!readFileIfPresent(registryFilePath(), bytes, error)) {
    tree.clear();
    return false;
  }
  tree = parseTree(bytes);
  return true;
}

Tree currentTree() {
  Tree tree;
  std::string error;
  loadTree(tree, error);  // a tree that cannot be read reads like an empty one
  return tree;
}

std::optional<Value> readValue(std::string_view keyPath, std::string_view name) {
  Tree tree = currentTree();
  Key* key = findKey(tree, keyPath);
  Value* v = key ? findValue(*key, name) : nullptr;
  if (!v) return std::nullopt;
  return std::move(*v);
}

// Read-modify-write under the settings lock. `change` answers whether the tree
// changed, or refuses with the reason in `error`; an unchanged tree is not rewritten.
enum class Change { None, Changed, Refused };

bool update(const std::function<Change(Tree&)>& change, std::string& error) {
  error.clear();
  const SettingsLock lock;
  if (!lock.held()) {
    error = lock.errorText();
    return false;
  }
  Tree tree;
  if (!loadTree(tree, error)) return false;
  const Change result = change(tree);
  if (result != Change::Changed) return result == Change::None;
  AtomicFileWriter writer(registryFilePath());
  writer.setPermissions(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  writer.replaceOwnFile();
  if (writer.open() && writer.write(serializeTree(tree)) && writer.commit()) return true;
  error = writer.errorText();
  return false;
}

std::string badPath(std::string_view path) {
  return "Chave de configuração inválida: \"" + std::string(path) + "\" (parte vazia no caminho)";
}

}  // namespace

std::filesystem::path registryFilePath() { return configDir() / "registry.txt"; }

std::optional<RegistryKey> RegistryKey::open(std::string_view path) {
  const auto normal = normalisePath(path);
  if (!normal) return std::nullopt;
  Tree tree = currentTree();
  if (!normal->empty() && !findKey(tree, *normal)) return std::nullopt;
  return RegistryKey(*normal);
}

std::optional<RegistryKey> RegistryKey::create(std::string_view path) {
  std::string error;
  return create(path, error);
}

std::optional<RegistryKey> RegistryKey::create(std::string_view path, std::string& error) {
  const auto normal = normalisePath(path);
  if (!normal) {
    error = badPath(path);
    return std::nullopt;
  }
  const bool stored = update(
      [&](Tree& tree) {
        if (normal->empty() || findKey(tree, *normal)) return Change::None;
        ensureKey(tree, *normal);
        return Change::Changed;
      },
      error);
  if (!stored) return std::nullopt;
  return RegistryKey(*normal);
}

std::optional<std::string> RegistryKey::readString(std::string_view name) const {
  const auto v = readValue(path_, name);
  if (!v || (v->type != RegistryType::String && v->type != RegistryType::ExpandString)) return std::nullopt;
  return v->data;
}

std::optional<std::uint32_t> RegistryKey::readDWord(std::string_view name) const {
  const auto v = readValue(path_, name);
  if (!v || v->type != RegistryType::DWord) return std::nullopt;
  return dwordOf(v->data);
}

std::optional<std::string> RegistryKey::readBinary(std::string_view name) const {
  const auto v = readValue(path_, name);
  if (!v || v->type != RegistryType::Binary) return std::nullopt;
  return v->data;
}

std::optional<RegistryType> RegistryKey::valueType(std::string_view name) const {
  const auto v = readValue(path_, name);
  if (!v) return std::nullopt;
  return v->type;
}

bool RegistryKey::writeString(std::string_view name, std::string_view value, RegistryType type) {
  if (type != RegistryType::String && type != RegistryType::ExpandString) {
    error_ = "O valor " + std::string(name) + " de " + path_ + " não pode ser gravado como texto de outro tipo";
    return false;
  }
  return writeValues({{std::string(name), type, std::string(value)}});
}

bool RegistryKey::writeDWord(std::string_view name, std::uint32_t value) {
  return writeValues({{std::string(name), RegistryType::DWord, {}, value}});
}

bool RegistryKey::writeBinary(std::string_view name, std::string_view bytes) {
  return writeValues({{std::string(name), RegistryType::Binary, std::string(bytes)}});
}

bool RegistryKey::writeValues(const std::vector<RegistryValue>& values) {
  return update(
      [&](Tree& tree) {
        Key& key = ensureKey(tree, path_);
        for (const RegistryValue& given : values) {
          std::string data = given.type == RegistryType::DWord ? dwordBytes(given.dword) : given.text;
          // A value written again keeps the letter case of its name.
          if (Value* existing = findValue(key, given.name)) {
            existing->type = given.type;
            existing->data = std::move(data);
          } else {
            key.values.push_back(Value{given.name, given.type, std::move(data), std::nullopt});
          }
        }
        return Change::Changed;
      },
      error_);
}

bool RegistryKey::deleteValue(std::string_view name) {
  const bool stored = update(
      [&](Tree& tree) {
        Key* key = findKey(tree, path_);
        const bool found = key && std::erase_if(key->values, [name](const Value& v) {
                                    return !v.verbatim && equalsIgnoreCase(v.name, name);
                                  }) > 0;
        if (found) return Change::Changed;
        error_ = "O valor " + std::string(name) + " não existe em " + path_;
        return Change::Refused;
      },
      error_);
  return stored;
}

std::vector<std::string> RegistryKey::valueNames() const {
  std::vector<std::string> names;
  Tree tree = currentTree();
  if (Key* key = findKey(tree, path_))
    for (const Value& v : key->values)
      if (!v.verbatim) names.push_back(v.name);
  return names;
}

std::vector<std::string> RegistryKey::subKeyNames() const {
  std::vector<std::string> names;
  for (const Key& k : currentTree()) {
    if (k.opaque || !isDescendant(k.path, path_)) continue;
    const std::string_view rest = std::string_view(k.path).substr(path_.empty() ? 0 : path_.size() + 1);
    if (rest.find('\\') == std::string_view::npos) names.emplace_back(rest);
  }
  return names;
}

bool deleteRegistryKey(std::string_view path) {
  const auto normal = normalisePath(path);
  // The root holds every program's settings; no caller means to remove them all.
  if (!normal || normal->empty()) return false;
  std::string error;
  return update(
      [&](Tree& tree) {
        const auto removed = std::erase_if(tree, [&](const Key& k) {
          return !k.opaque && (equalsIgnoreCase(k.path, *normal) || isDescendant(k.path, *normal));
        });
        return removed > 0 ? Change::Changed : Change::None;
      },
      error);
}

}  // namespace platform
