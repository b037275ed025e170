/*
 * Finds the relative links in Markdown text and checks that each leads to an existing file and
 * heading. Both the anchor and the link scan read their text through one filter that drops fenced
 * code but keeps the original line numbers, so a report points at the real line. The folder check
 * collects the Markdown files first, then resolves each link against the folder of the file
 * holding it and, if it has an anchor, looks that up among the anchors built from the target's
 * headings. Nothing is cached: a target is read again for each link that names a heading in it.
 */
#include "markdown_links.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace docs {
namespace {

// Up to three leading spaces still make a fence; with four or more the line counts as prose here.
bool IsFence(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  return start != std::string::npos && start <= 3 &&
         (line.compare(start, 3, "```") == 0 || line.compare(start, 3, "~~~") == 0);
}

// The lines of a Markdown text outside fenced code, each with its line number.
std::vector<std::pair<int, std::string>> ProseLines(const std::string& markdown) {
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(markdown);
  bool inFence = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before the fence test, so fence lines and the code between them still advance the
    // number. A fence that is never closed hides the rest of the text.
    ++number;
    if (IsFence(line)) {
      inFence = !inFence;
    } else if (!inFence) {
      lines.emplace_back(number, line);
    }
  }
  return lines;
}

// The line with its code spans (a run of backticks up to the next run of the same length) taken out.
std::string WithoutCodeSpans(const std::string& line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '`') {
      out += line[i++];
      continue;
    }
    const std::size_t runEnd = line.find_first_not_of('`', i);
    const std::string run = line.substr(i, (runEnd == std::string::npos ? line.size() : runEnd) - i);
    std::size_t close = line.find(run, i + run.size());
    // A match followed by one more backtick is the start of a longer run, which cannot close this
    // span. The search resumes after that whole run: for "`a``b`" it passes over the double run
    // and closes at the last backtick.
    while (close != std::string::npos && close + run.size() < line.size() && line[close + run.size()] == '`') {
      close = line.find(run, line.find_first_not_of('`', close));
    }
    // A run with no partner is ordinary text: it is kept and scanning goes on right after it, so a
    // link later on the line is still found.
    if (close == std::string::npos) {
      out += run;
      i += run.size();
    } else {
      i = close + run.size();
    }
  }
  return out;
}

bool IsExternal(const std::string& target) {
  for (const char* scheme : {"http://", "https://", "mailto:"}) {
    if (target.rfind(scheme, 0) == 0) return true;
  }
  return false;
}

// A file that cannot be opened gives an empty text, hence no links and no anchors.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The path is compared whole, so only the two folders directly under the root match; "docs/build"
// is still searched.
bool IsSkipped(const std::filesystem::path& relative) {
  return relative == "build" || relative == ".git";
}

}  // namespace

std::string HeadingAnchor(const std::string& heading) {
  std::string anchor;
  for (const char ch : heading) {
    // The character functions need a non-negative value, and plain char may be signed. Bytes from
    // 0x80 up are the parts of UTF-8 letters and are kept.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c >= 0x80 || c == '-' || c == '_') {
      anchor += static_cast<char>(std::tolower(c));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

std::set<std::string> Anchors(const std::string& markdown) {
  std::set<std::string> anchors;
  std::map<std::string, int> seen;
  for (const auto& [number, line] : ProseLines(markdown)) {
    const std::size_t hashes = line.find_first_not_of('#');
    // A heading is one to six hashes and then a space, so "#tag" is passed over. An empty line or
    // one of hashes alone gives npos, which the earlier tests catch before the line is indexed.
    if (hashes == 0 || hashes > 6 || hashes == std::string::npos || line[hashes] != ' ') continue;
    const std::size_t first = line.find_first_not_of(' ', hashes);
    const std::size_t last = line.find_last_not_of(' ');
    const std::string base = first == std::string::npos ? "" : HeadingAnchor(line.substr(first, last - first + 1));
    // The count starts at zero for a new base, so "Notes" met three times gives "notes", "notes-1"
    // and "notes-2".
    const int repeat = seen[base]++;
    anchors.insert(repeat == 0 ? base : base + "-" + std::to_string(repeat));
  }
  return anchors;
}

std::vector<Link> RelativeLinks(const std::string& markdown) {
  std::vector<Link> links;
  for (const auto& [number, raw] : ProseLines(markdown)) {
    const std::string line = WithoutCodeSpans(raw);
    for (std::size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
      const std::size_t start = at + 2;
      // Stopping at a space as well cuts off a title: (a.md "Title") gives "a.md".
      const std::size_t end = line.find_first_of(") ", start);
      if (end == std::string::npos) continue;
      const std::string target = line.substr(start, end - start);
      if (!target.empty() && !IsExternal(target)) links.push_back({number, target});
    }
  }
  return links;
}

std::vector<std::string> BrokenLinks(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && IsSkipped(it->path().lexically_relative(root))) {
      it.disable_recursion_pending();
    } else if (it->is_regular_file() && it->path().extension() == ".md") {
      files.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());

  std::vector<std::string> broken;
  for (const std::filesystem::path& file : files) {
    for (const Link& link : RelativeLinks(ReadFile(file))) {
      const std::size_t hash = link.target.find('#');
      const std::string path = link.target.substr(0, hash);
      // A bare "#anchor" has an empty path and means the file it stands in.
      const std::filesystem::path target = path.empty() ? file : (file.parent_path() / path).lexically_normal();
      std::string why;
      if (!std::filesystem::exists(target)) {
        why = "no such file";
      } else if (hash != std::string::npos && target.extension() == ".md" &&
                 Anchors(ReadFile(target)).count(link.target.substr(hash + 1)) == 0) {
        why = "no such heading";
      }
      if (!why.empty()) {
        broken.push_back(file.lexically_relative(root).string() + ":" + std::to_string(link.line) + ": " + link.target + ": " + why);
      }
    }
  }
  return broken;
}

}  // namespace docs
