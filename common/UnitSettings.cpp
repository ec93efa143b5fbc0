#include "common/UnitSettings.h"

#include <crypt.h>
#include <dlfcn.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/FileUtil.h"
#include "common/KeyValueLines.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "common/TextFileMark.h"
#include "platform/base/CString.h"
#include "platform/base/ControlCharacters.h"

namespace {

std::string TrimBlanks(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The four settings, in the order the writer lays them out.
constexpr const char* kUnitSettingKeys[] = {"Unit Type", "Unit Number", "Password", "Password Prompt"};
constexpr int kUnitSettingCount = 4;

int UnitSettingKeyOf(const std::string& key) {
  const CString name(TrimBlanks(key).c_str());
  for (int k = 0; k < kUnitSettingCount; ++k)
    if (name.CompareNoCase(kUnitSettingKeys[k]) == 0) return k;
  return -1;
}

// True for a hash of the method HashPassword uses ("$y$", yescrypt), with
// its usual parameters ("j", then the memory cost, then "T") and a memory
// cost no greater than 2^15 blocks: the one made here (2^12) and some room
// should the library's default grow; then its salt and the 43 digits of
// its sum. Any other setting, left by a damaged file, could ask for minutes
// or days of work before the first window; any other shape is no hash.
bool HashOfThisKind(const std::string& hash) {
  static constexpr char kDigits[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static constexpr std::size_t kMostCost = 14;  // 'C'
  static constexpr std::size_t kSumDigits = 43;
  if (hash.size() < 7 || hash.compare(0, 4, "$y$j") != 0 || hash.compare(5, 2, "T$") != 0) return false;
  const char* cost = hash[4] != '\0' ? std::strchr(kDigits, hash[4]) : nullptr;
  if (cost == nullptr || static_cast<std::size_t>(cost - kDigits) > kMostCost) return false;
  const std::size_t saltEnd = hash.find('$', 7);
  if (saltEnd == std::string::npos || saltEnd == 7 || hash.size() - saltEnd - 1 != kSumDigits) return false;
  for (std::size_t i = 7; i < hash.size(); ++i)
    if (i != saltEnd && (hash[i] == '\0' || std::strchr(kDigits, hash[i]) == nullptr)) return false;
  return true;
}

// "Unit Number" and "Password" for a file lacking those two.
std::string UnitSettingKeysNamed(const std::vector<int>& keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i)
    text += std::string(i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ") + "\"" + kUnitSettingKeys[keys[i]] + "\"";
  return text;
}

}  // namespace

std::string UnitSettingsPath(const std::string& programFolder) { return JoinPath(programFolder, "unitset4.txt"); }

int ReadUnitSettings(const std::string& path, UnitSettings* out, std::string* error) {
  *out = UnitSettings();
  // Only a regular file, never through a link nor waiting on a pipe, and
  // no larger than its four settings ever take.
  std::string text, why;
  if (!ReadRegularFile(path, kUnitSettingsLimit, &text, &why)) {
    if (error) *error = "The unit settings file " + path + " cannot be read: " + why;
    return 0;
  }
  return ReadUnitSettingsText(text, path, out, error);
}

int ReadUnitSettingsIn(const OwnedFolder& folder, const std::string& name, UnitSettings* out, std::string* error) {
  *out = UnitSettings();
  std::string text, why;
  if (!ReadRegularFile(folder, name, kUnitSettingsLimit, &text, &why)) {
    if (error) *error = "The unit settings file " + folder.PathOf(name) + " cannot be read: " + why;
    return 0;
  }
  return ReadUnitSettingsText(text, folder.PathOf(name), out, error);
}

int ReadUnitSettings(std::FILE* f, const std::string& path, UnitSettings* out, std::string* error) {
  *out = UnitSettings();
  // One byte past the bound tells a larger stream from one of that size.
  std::string text;
  int c;
  while (static_cast<long long>(text.size()) <= kUnitSettingsLimit && (c = std::fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  if (std::ferror(f)) {
    if (error) *error = "The unit settings file " + path + " cannot be read: " + std::strerror(errno);
    return 0;
  }
  if (static_cast<long long>(text.size()) > kUnitSettingsLimit) {
    if (error)
      *error = "The unit settings file " + path + " is larger than its settings ever make it (" +
               std::to_string(kUnitSettingsLimit) + " bytes): it is damaged";
    return 0;
  }
  return ReadUnitSettingsText(text, path, out, error);
}

int ReadUnitSettingsText(const std::string& bytes, const std::string& path, UnitSettings* out, std::string* error) {
  *out = UnitSettings();
  const std::string file = "the unit settings file " + path;
  const auto refuse = [&](const std::string& why) {
    if (error) {
      *error = why;
      (*error)[0] = static_cast<char>(std::toupper(static_cast<unsigned char>((*error)[0])));
    }
    return 0;
  };
  // Saved by a text editor, it may begin with a mark no editor shows.
  std::string text = bytes;
  if (const Outcome taken = TakeTextFileMark(&text); !taken) return refuse(file + " cannot be read: " + taken.Text());
  if (text.empty()) return refuse(file + " is empty: it holds none of the unit settings");
  // The writer ends every line: a last one without its end was cut.
  if (text.back() != '\n') return refuse(file + " ends part-way through a line: it was cut short");
  UnitSettings read;
  int lineOf[kUnitSettingCount] = {};
  int lineNumber = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    const std::string where = " on line " + std::to_string(lineNumber) + " of " + file;
    // A blank line, as an editor may leave one, holds no setting.
    if (TrimBlanks(line).empty()) continue;
    const std::size_t eq = line.find('=');
    const int k = eq == std::string::npos ? -1 : UnitSettingKeyOf(line.substr(0, eq));
    if (k < 0) return refuse("line " + std::to_string(lineNumber) + " of " + file + " is none of the unit settings: the file is damaged");
    if (lineOf[k] != 0)
      return refuse(file + " gives \"" + kUnitSettingKeys[k] + "\" twice, on lines " + std::to_string(lineOf[k]) + " and " +
                    std::to_string(lineNumber) + ": the file is damaged");
    lineOf[k] = lineNumber;
    const std::string value = TrimBlanks(line.substr(eq + 1));
    // Never written so: never taken so either.
    if (HoldsControlCharacter(value))
      return refuse(ControlCharacterRefusal("The value of \"" + std::string(kUnitSettingKeys[k]) + "\"" + where + ",", value));
    switch (k) {
      case 0: {
        char* rest = nullptr;
        const long type = std::strtol(value.c_str(), &rest, 10);
        if (value.empty() || *rest || type < 0 || type > 5)
          return refuse("the unit type" + where + " is none of the six (0 to 5): the file is damaged");
        read.unitType = static_cast<int>(type);
        break;
      }
      case 1:
        read.unitNumber = value;
        break;
      case 2:
        // A password no typed one can ever match would shut the treasurer
        // out of the books with no word why.
        if (!value.empty() && !HashOfThisKind(value))
          return refuse("the password" + where + " is not one the program stores: the file is damaged");
        read.passwordHash = value;
        break;
      default:
        read.prompt = value;
        break;
    }
  }
  std::vector<int> missing;
  for (int k = 0; k < kUnitSettingCount; ++k)
    if (lineOf[k] == 0) missing.push_back(k);
  if (!missing.empty())
    return refuse(file + " holds no " + UnitSettingKeysNamed(missing) + " line: it was cut short or damaged");
  *out = read;
  return 1;
}

int WriteUnitSettings(const std::string& path, const UnitSettings& s, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  if (s.unitType < 0 || s.unitType > 5) {
    reason = "the unit type " + std::to_string(s.unitType) + " is none of the six";
    return 0;
  }
  if (!s.passwordHash.empty() && !HashOfThisKind(s.passwordHash)) {
    reason = "the password is not one the program stores (a hash HashPassword made)";
    return 0;
  }
  KeyValueText text(LineValues::kText);
  text.Add("Unit Type\t= ", std::to_string(s.unitType));
  text.Add("Unit Number\t= ", s.unitNumber);
  text.Add("Password\t= ", s.passwordHash);
  text.Add("Password Prompt\t= ", s.prompt);
  if (!text.Refusal()) {
    reason = text.Refusal().Text();
    return 0;
  }
  if (WriteFileWhole(OwnedFolder::Open(FolderHolding(path)), NameIn(path), text.Text().data(), text.Text().size()) !=
      0) {
    reason = std::string("it could not be written (") + std::strerror(errno) + ")";
    return 0;
  }
  return 1;
}

namespace {

// The hashing library, opened at the first password made or checked rather
// than linked: most starts ask for no password and need not map it. Null
// when it cannot be opened; a password then can be neither made nor matched.
struct Crypt {
  decltype(&crypt_gensalt_rn) gensalt = nullptr;
  decltype(&crypt_r) hash = nullptr;
};

const Crypt* TheCrypt() {
  static const Crypt lib = [] {
    Crypt c;
    void* handle = ::dlopen("libcrypt.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return c;
    c.gensalt = reinterpret_cast<decltype(&crypt_gensalt_rn)>(::dlsym(handle, "crypt_gensalt_rn"));
    c.hash = reinterpret_cast<decltype(&crypt_r)>(::dlsym(handle, "crypt_r"));
    if (!c.gensalt || !c.hash) c = Crypt{};
    return c;
  }();
  return lib.hash ? &lib : nullptr;
}

}  // namespace

std::string HashPassword(const std::string& password) {
  if (password.empty()) return std::string();
  const Crypt* lib = TheCrypt();
  if (!lib) return std::string();
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!lib->gensalt("$y$", 0, nullptr, 0, salt, sizeof salt)) return std::string();
  auto data = std::make_unique<crypt_data>();
  const char* hash = lib->hash(password.c_str(), salt, data.get());
  // Only a hash the reader and PasswordMatches take: one of another cost
  // (a library whose default grew) would never let the password in.
  if (!hash || !HashOfThisKind(hash)) return std::string();
  return hash;
}

bool PasswordMatches(const std::string& typed, const std::string& hash) {
  if (hash.empty()) return typed.empty();
  if (!HashOfThisKind(hash)) return false;
  const Crypt* lib = TheCrypt();
  if (!lib) return false;
  auto data = std::make_unique<crypt_data>();
  const char* again = lib->hash(typed.c_str(), hash.c_str(), data.get());
  return again && again[0] != '*' && hash == again;
}
