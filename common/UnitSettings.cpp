#include "common/UnitSettings.h"

#include <crypt.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/FileUtil.h"
#include "common/KeyValueLines.h"
#include "common/RegularFile.h"
#include "platform/base/CString.h"
#include "platform/base/ControlCharacters.h"

namespace {

std::string TrimBlanks(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Reads one line whole, however long, so the tail of a long value is never
// taken for a setting of its own.  False at the end of the file.
bool ReadLine(FILE* f, std::string* line) {
  line->clear();
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n') return true;
    line->push_back(static_cast<char>(c));
  }
  return !line->empty();
}

}  // namespace

std::string UnitSettingsPath(const std::string& programFolder) { return JoinPath(programFolder, "unitset4.txt"); }

int ReadUnitSettings(const std::string& path, UnitSettings* out, std::string* error) {
  *out = UnitSettings();
  // Only a regular file, never through a link nor waiting on a pipe, and
  // no larger than its four settings ever take.
  std::string why;
  FILE* f = OpenRegularStream(path, kUnitSettingsLimit, &why);
  if (!f) {
    if (error) *error = "Failed open: " + path + (errno != 0 ? std::string() : ": " + why);
    return 0;
  }
  const int ok = ReadUnitSettings(f, path, out, error);
  std::fclose(f);
  return ok;
}

int ReadUnitSettings(std::FILE* f, const std::string& path, UnitSettings* out, std::string* error) {
  *out = UnitSettings();
  int ok = 1;
  std::string line;
  int lineNumber = 0;
  while (ReadLine(f, &line)) {
    ++lineNumber;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    CString key(TrimBlanks(line.substr(0, eq)).c_str());
    std::string value = TrimBlanks(line.substr(eq + 1));
    const bool known = key.CompareNoCase("Unit Type") == 0 || key.CompareNoCase("Unit Number") == 0 ||
                       key.CompareNoCase("Password") == 0 || key.CompareNoCase("Password Prompt") == 0;
    // Never written so: never taken so either.
    if (known && HoldsControlCharacter(value)) {
      if (error)
        *error = ControlCharacterRefusal("The value of \"" + std::string(key) + "\" on line " +
                                             std::to_string(lineNumber) + " of " + path + ",",
                                         value);
      ok = 0;
      break;
    }
    if (key.CompareNoCase("Unit Type") == 0) {
      char* end = nullptr;
      long type = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || type < 0 || type > 5) {
        if (error) *error = "Invalid unit type in " + path;
        ok = 0;
        break;
      }
      out->unitType = static_cast<int>(type);
    } else if (key.CompareNoCase("Unit Number") == 0) {
      out->unitNumber = value;
    } else if (key.CompareNoCase("Password") == 0) {
      out->passwordHash = value;
    } else if (key.CompareNoCase("Password Prompt") == 0) {
      out->prompt = value;
    }
  }
  if (ok && std::ferror(f)) {
    if (error) *error = "Failed read: " + path;
    ok = 0;
  }
  return ok;
}

int WriteUnitSettings(const std::string& path, const UnitSettings& s, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  if (s.unitType < 0 || s.unitType > 5) {
    reason = "the unit type " + std::to_string(s.unitType) + " is none of the six";
    return 0;
  }
  KeyValueText text;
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
  if (!hash || hash[0] == '*') return std::string();
  return hash;
}

namespace {

// True for a hash of the method HashPassword uses ("$y$", yescrypt), with
// its usual parameters ("j", then the memory cost, then "T") and a memory
// cost no greater than 2^15 blocks: the one made here (2^12) and some room
// should the library's default grow. Any other setting, left by a damaged
// file, could ask for minutes or days of work before the first window.
bool HashOfThisKind(const std::string& hash) {
  static constexpr char kDigits[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static constexpr std::size_t kMostCost = 14;  // 'C'
  if (hash.size() < 7 || hash.compare(0, 4, "$y$j") != 0 || hash.compare(5, 2, "T$") != 0) return false;
  const char* cost = std::strchr(kDigits, hash[4]);
  return cost != nullptr && static_cast<std::size_t>(cost - kDigits) <= kMostCost;
}

}  // namespace

bool PasswordMatches(const std::string& typed, const std::string& hash) {
  if (hash.empty()) return typed.empty();
  if (!HashOfThisKind(hash)) return false;
  const Crypt* lib = TheCrypt();
  if (!lib) return false;
  auto data = std::make_unique<crypt_data>();
  const char* again = lib->hash(typed.c_str(), hash.c_str(), data.get());
  return again && again[0] != '*' && hash == again;
}
