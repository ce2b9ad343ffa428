// Program file names inside the station directory, whole-file text reads and writes (CR LF written,
// CR LF or LF read, writes atomic through a temporary file), directory listings and the input-file
// reader. Every file the program touches goes through here.
#include "platform/console_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <system_error>

#include <strings.h>

namespace fs = std::filesystem;

static std::string gStationDir = ".";

void setStationDirectory(const std::string& dir) { gStationDir = dir.empty() ? "." : dir; }
const std::string& stationDirectory() { return gStationDir; }

// Splits "C:\MAPS\X.MAP" into its components; an empty result or a component that cannot name a
// file inside the station directory ("..", wildcards, control characters) makes the name bad.
static bool splitDosName(std::string_view name, std::vector<std::string>& parts) {
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
    name.remove_prefix(2);
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
      part.clear();
      return true;
    }
    if (part == "..") return false;
    parts.push_back(part);
    part.clear();
    return true;
  };
  for (char ch : name) {
    if (ch == '\\' || ch == '/') {
      if (!flush()) return false;
      continue;
    }
    const unsigned char u = static_cast<unsigned char>(ch);
    if (u < 32 || ch == '*' || ch == '?' || ch == '"' || ch == '<' || ch == '>' || ch == '|')
      return false;
    part += ch;
  }
  if (!flush()) return false;
  // Trailing spaces are not part of a DOS name.
  for (auto& p : parts)
    while (!p.empty() && p.back() == ' ') p.pop_back();
  return !parts.empty() && !parts.back().empty();
}

// The entry of dir whose name equals `name` ignoring case; the exact name wins.
static std::string matchEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return name;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string entryName = entry.path().filename().string();
    if (strcasecmp(entryName.c_str(), name.c_str()) == 0) return entryName;
  }
  return "";
}

std::string resolveFileName(std::string_view dosName, int* code) {
  if (code) *code = 0;
  std::vector<std::string> parts;
  if (!splitDosName(dosName, parts)) {
    if (code) *code = 64;
    return "";
  }
  fs::path path = gStationDir;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string found = matchEntry(path, parts[i]);
    const bool last = i + 1 == parts.size();
    if (found.empty() && !last) {
      if (code) *code = 76;
      return (path / parts[i]).string();
    }
    path /= found.empty() ? parts[i] : found;
  }
  return path.string();
}

bool fileExists(std::string_view dosName) {
  int code = 0;
  const std::string path = resolveFileName(dosName, &code);
  std::error_code ec;
  return code == 0 && fs::is_regular_file(path, ec);
}

// Resolves a name for reading or writing, reporting a bad name or missing directory.
static std::string pathOrError(std::string_view dosName, int& code) {
  const std::string path = resolveFileName(dosName, &code);
  if (code) raiseError(code);
  return path;
}

int readTextFile(std::string_view dosName, std::vector<std::string>& lines) {
  int code = 0;
  const std::string path = pathOrError(dosName, code);
  if (code) return code;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    raiseError(53);
    return 53;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    raiseError(52);
    return 52;
  }
  std::vector<std::string> read;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    read.push_back(std::move(line));
    line.clear();
  }
  // A DOS end-of-file mark ends the text.
  for (size_t i = 0; i < read.size(); ++i) {
    if (const auto z = read[i].find('\x1a'); z != std::string::npos) {
      read[i].erase(z);
      read.resize(read[i].empty() ? i : i + 1);
      break;
    }
  }
  lines = std::move(read);
  return 0;
}

// ---- the one file writer ----

namespace {

// The writer's temporary files are the target's name + ".new~" + six characters of mkstemp.
constexpr std::string_view kTemporaryMark = ".new~";

bool isWriterTemporary(std::string_view name) {
  const size_t mark = name.rfind(kTemporaryMark);
  return mark != std::string_view::npos && name.size() == mark + kTemporaryMark.size() + 6;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The directory entry of a rename reaches the disk with the directory.
void syncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The mode a new file gets: what the operator's umask leaves of rw-rw-rw-.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int writeNewFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  errno = 0;
  int error = 0;
  struct stat st {};
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno ? errno : EIO;
  else if (::fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(bytes.size())) error = EIO;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error) ::unlink(path.c_str());  // made by this call, so it is ours to remove
  return error;
}

int replaceFile(const std::string& path, std::string_view bytes, bool ownerOnly) {
  mode_t mode = newFileMode();
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return EISDIR;
    // A file the operator made read-only stays as it is (root may write anything, so the mode
    // bits count as well).
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return EACCES;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return errno;
  }
  if (ownerOnly) mode = S_IRUSR | S_IWUSR;
  // A new name of its own beside the target (mkstemp never opens a file that is there already), so
  // nothing but this call's own temporary file is ever written or removed.
  std::string temp = path + std::string(kTemporaryMark) + "XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno;
  errno = 0;
  int error = 0;
  if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) error = errno ? errno : EIO;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  syncDirectory(fs::path(path).parent_path());
  return 0;
}

static std::string crLfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

static int writeText(std::string_view dosName, const std::vector<std::string>& lines, bool ownerOnly) {
  int code = 0;
  const std::string path = pathOrError(dosName, code);
  if (code) return code;
  // Written beside the target and renamed over it, so a crash never leaves half a file.
  if (replaceFile(path, crLfText(lines), ownerOnly) != 0) {
    raiseError(52);
    return 52;
  }
  return 0;
}

int writeTextFile(std::string_view dosName, const std::vector<std::string>& lines) {
  return writeText(dosName, lines, false);
}

int writePrivateTextFile(std::string_view dosName, const std::vector<std::string>& lines) {
  return writeText(dosName, lines, true);
}

int appendTextFile(std::string_view dosName, const std::vector<std::string>& lines) {
  int code = 0;
  const std::string path = pathOrError(dosName, code);
  if (code) return code;
  // The old text and the new lines go through the one writer together, so a crash leaves the file
  // as it was or with every new line, never with half a line. A file that does not end its last
  // line gets the line end first, so no record is glued on.
  std::error_code ec;
  std::string text;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      raiseError(52);
      return 52;
    }
    if (!text.empty() && text.back() != '\n') text += "\r\n";
  }
  if (replaceFile(path, text + crLfText(lines)) != 0) {
    raiseError(52);
    return 52;
  }
  return 0;
}

int makeDirectory(std::string_view dosName) {
  int code = 0;
  const std::string path = pathOrError(dosName, code);
  if (code) return code;
  std::error_code ec;
  fs::create_directories(path, ec);
  return 0;
}

// DOS wildcard match without regard to case; "*.*" matches every name.
static bool wildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || std::toupper(static_cast<unsigned char>(pattern[p])) ==
                                  std::toupper(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '.')) ++p;
  return p == pattern.size();
}

std::vector<std::string> listFiles(std::string_view pattern) {
  std::string text(pattern);
  std::replace(text.begin(), text.end(), '\\', '/');
  std::string dirPart, filePattern = text;
  if (const auto slash = text.rfind('/'); slash != std::string::npos) {
    dirPart = text.substr(0, slash);
    filePattern = text.substr(slash + 1);
  }
  if (filePattern.empty()) filePattern = "*.*";
  std::string dir = gStationDir;
  if (!dirPart.empty()) {
    int code = 0;
    dir = resolveFileName(dirPart, &code);
    if (code) return {};
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (isWriterTemporary(name)) continue;  // left by a crash during a save
    if (wildcardMatch(filePattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---- shipped data ----

#ifndef VEXA_DATA_DIR
#define VEXA_DATA_DIR ""
#endif

static std::string fileContents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text;
}

std::string shippedDataDirectory(std::string_view sub, std::string_view mustHold) {
  // An installed program finds its data beside itself; a program in its build tree, the checkout's.
  std::vector<fs::path> candidates;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates.push_back(exe.parent_path() / ".." / "share" / "vexa" / sub);
  if (!std::string_view(VEXA_DATA_DIR).empty()) candidates.push_back(fs::path(VEXA_DATA_DIR) / sub);
  for (const auto& dir : candidates) {
    const bool holds = mustHold.empty() ? fs::is_directory(dir, ec)
                                        : fs::is_regular_file(dir / mustHold, ec);
    if (holds) return dir.lexically_normal().string();
  }
  return "";
}

namespace {

// The path below targetDir for a relative name, each component matched without regard to case;
// components not there keep the case written. Nothing is made.
fs::path targetPathFor(const std::string& targetDir, const fs::path& relative) {
  fs::path to = targetDir;
  for (const auto& part : relative) {
    const std::string found = matchEntry(to, part.string());
    to /= found.empty() ? part.string() : found;
  }
  return to;
}

void failCopy(CopyResult& result, int error, const fs::path& where) {
  result.error = error;
  result.diskFull = error == ENOSPC || error == EDQUOT;
  result.failedOn = where.string();
  result.reason = std::strerror(error);
}

}  // namespace

CopyResult copyShippedTree(const std::string& sourceDir, const std::string& targetDir,
                           const std::vector<std::string>& refresh,
                           const std::vector<std::string>& last) {
  CopyResult result;
  std::error_code ec;
  if (!fs::is_directory(sourceDir, ec)) {
    failCopy(result, ENOENT, sourceDir);
    return result;
  }
  fs::create_directories(targetDir, ec);
  if (ec) {
    failCopy(result, ec.value(), targetDir);
    return result;
  }

  // What is to be copied: the files missing at the target, and those of `refresh` that differ.
  struct Item {
    fs::path relative;
    fs::path to;
    std::string bytes;
  };
  std::vector<fs::path> sources;
  for (const auto& entry : fs::recursive_directory_iterator(sourceDir, ec))
    if (entry.is_regular_file(ec)) sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  std::vector<Item> items;
  for (const auto& from : sources) {
    const fs::path relative = fs::relative(from, sourceDir, ec);
    const fs::path to = targetPathFor(targetDir, relative);
    const bool wanted = std::find(refresh.begin(), refresh.end(), relative.string()) != refresh.end();
    if (fs::exists(to, ec) && !(wanted && fileContents(from) != fileContents(to))) continue;
    Item item{relative, to, fileContents(from)};
    if (item.bytes.size() != fs::file_size(from, ec)) {
      failCopy(result, EIO, from);
      return result;
    }
    result.bytesNeeded += static_cast<long long>(item.bytes.size());
    items.push_back(std::move(item));
  }
  if (items.empty()) return result;
  const fs::space_info space = fs::space(targetDir, ec);
  if (!ec) result.bytesFree = static_cast<long long>(space.available);

  // Everything is written into a folder of the copy's own first (on the same disk, so moving the
  // files into place needs no space), each file synced and its size checked; a full disk then
  // leaves nothing half-copied where the program looks.
  std::string staging = (fs::path(targetDir) / ".vexa-copy~XXXXXX").string();
  if (!::mkdtemp(staging.data())) {
    failCopy(result, errno, targetDir);
    return result;
  }
  for (const Item& item : items) {
    const fs::path staged = fs::path(staging) / item.relative;
    fs::create_directories(staged.parent_path(), ec);
    const int error = ec ? ec.value() : writeNewFile(staged.string(), item.bytes);
    if (error) {
      failCopy(result, error, item.to);
      fs::remove_all(staging, ec);
      return result;
    }
  }

  // Into place, the names of `last` after all others (a map list after the maps it names).
  auto isLast = [&](const Item& item) {
    return std::find(last.begin(), last.end(), item.relative.string()) != last.end();
  };
  std::stable_partition(items.begin(), items.end(), [&](const Item& item) { return !isLast(item); });
  std::set<fs::path> folders;
  for (const Item& item : items) {
    const fs::path staged = fs::path(staging) / item.relative;
    folders.insert(item.to.parent_path());
    fs::create_directories(item.to.parent_path(), ec);
    if (ec || ::rename(staged.c_str(), item.to.c_str()) != 0) {
      failCopy(result, ec ? ec.value() : errno, item.to);
      break;
    }
    ++result.copied;
  }
  for (const auto& folder : folders) syncDirectory(folder);
  fs::remove_all(staging, ec);
  return result;
}

int copyShippedFile(const std::string& sourceDir, std::string_view name) {
  if (fileExists(name)) return 0;
  std::error_code ec;
  const fs::path from = fs::path(sourceDir) / std::string(name);
  if (sourceDir.empty() || !fs::is_regular_file(from, ec)) return -1;
  // The one writer: a temporary file, synced, renamed into place.
  const fs::path to = fs::path(gStationDir) / std::string(name);
  return replaceFile(to.string(), fileContents(from)) == 0 ? 1 : -1;
}

// ---- the input-file reader ----

int openInputFile(InputFile& file, std::string_view dosName) {
  file = InputFile{};
  const int code = readTextFile(dosName, file.lines);
  file.open = code == 0;
  return code;
}

static bool atEnd(InputFile& file) {
  if (!file.open || file.line >= file.lines.size()) {
    raiseError(62);
    return true;
  }
  return false;
}

std::string readWholeLine(InputFile& file) {
  if (atEnd(file)) return "";
  std::string text = file.lines[file.line].substr(std::min(file.pos, file.lines[file.line].size()));
  ++file.line;
  file.pos = 0;
  return text;
}

// Takes one item of the current line ending at one of the stop characters; a line used up moves on.
static std::string takeItem(InputFile& file, std::string_view stops) {
  if (atEnd(file)) return "";
  const std::string& line = file.lines[file.line];
  size_t p = file.pos;
  while (p < line.size() && line[p] == ' ') ++p;
  size_t end = p;
  while (end < line.size() && stops.find(line[end]) == std::string_view::npos) ++end;
  std::string item = line.substr(p, end - p);
  // Skip the separator and any spaces before a comma that follows.
  size_t next = end;
  while (next < line.size() && line[next] == ' ') ++next;
  if (next < line.size() && line[next] == ',') ++next;
  if (next >= line.size()) {
    ++file.line;
    file.pos = 0;
  } else {
    file.pos = next;
  }
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

std::string readField(InputFile& file) { return takeItem(file, ","); }

float readNumber(InputFile& file) {
  const std::string item = takeItem(file, " ,");
  // Only what begins as a number counts ("nan" and "inf" are words); a number too large for a
  // float is held at the largest one, so that it is written back as the number it read as.
  const size_t start = item.find_first_not_of("+-");
  const bool number = start <= 1 && (std::isdigit(static_cast<unsigned char>(item[start])) || item[start] == '.');
  if (!number) return 0.0f;
  const float value = std::strtof(item.c_str(), nullptr);
  if (std::isnan(value)) return 0.0f;
  return std::clamp(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

void skipRestOfLine(InputFile& file) {
  if (file.open && file.pos > 0 && file.line < file.lines.size()) {
    ++file.line;
    file.pos = 0;
  }
}
