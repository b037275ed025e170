// The servicing guide quotes the programs' texts in double quotes, byte for byte, so that a
// technician can match what the screen shows: each quoted text must be a whole string
// literal of the programs' sources. Texts the programs compose around a value (a name, a byte) are listed
// with the fixed pieces the sources hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the programs' source files hold, one after another.
std::string ProgramSources() {
  std::string all;
  for (const char* folder : {"flasher", "deployment", "launcher", "platform", "protocol"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KF_SOURCE_DIR) / folder)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h" || extension == ".rc")) {
        all += ReadWhole(entry.path()) + "\n";
      }
    }
  }
  return all;
}

// The texts in double quotes of a Markdown page, outside code: a line break inside one is a
// space, as the page shows it.
std::vector<std::string> QuotedTexts(const std::string& page) {
  std::vector<std::string> quotes;
  std::string current;
  bool inFence = false, inCode = false, inQuote = false;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("```", 0) == 0) {
      inFence = !inFence;
      continue;
    }
    if (inFence) continue;
    // A quote that goes on in this line: its line break and the indent are one space.
    bool indent = inQuote;
    if (inQuote) current += ' ';
    for (const char c : line) {
      if (indent && c == ' ') continue;
      indent = false;
      if (c == '`' && !inQuote) inCode = !inCode;
      if (inCode || c == '`') continue;
      if (c == '"') {
        if (inQuote) quotes.push_back(current);
        current.clear();
        inQuote = !inQuote;
      } else if (inQuote) {
        current += c;
      }
    }
  }
  return quotes;
}

// Whether the sources have a string literal of exactly this text.
bool HoldsLiteral(const std::string& sources, const std::string& text) {
  std::string literal = "\"";
  for (const char c : text) literal += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return sources.find(literal + "\"") != std::string::npos;
}

// The quoted texts that are no literal of the sources; composed texts pass when each of
// their fixed pieces is one and the quote holds it.
std::vector<std::string> UnknownQuotes(const std::string& page, const std::string& sources,
                                       const std::map<std::string, std::vector<std::string>>& composed) {
  std::vector<std::string> unknown;
  for (const std::string& quote : QuotedTexts(page)) {
    if (HoldsLiteral(sources, quote)) continue;
    const auto pieces = composed.find(quote);
    bool known = pieces != composed.end();
    if (known) {
      for (const std::string& piece : pieces->second) {
        known = known && quote.find(piece) != std::string::npos && HoldsLiteral(sources, piece);
      }
    }
    if (!known) unknown.push_back(quote);
  }
  return unknown;
}

const std::map<std::string, std::vector<std::string>> kComposed = {
    {"EC ACK Fail !ACK = FF", {"EC ACK Fail !ACK = "}},
    {"The file NAME does not match the update kit. Copy the whole kit again.",
     {"The file ", " does not match the update kit. Copy the whole kit again."}},
    {"'VALUE' is not a valid integer value.", {"' is not a valid integer value"}},
    {"KorrinFlash EC firmware flasher, version 1.0.0.0", {"KorrinFlash EC firmware flasher, version "}},
};

TEST(QuotedTextsTest, ServicingGuideQuotesOnlyTheProgramsTexts) {
  const std::vector<std::string> unknown =
      UnknownQuotes(ReadWhole(fs::path(KF_SOURCE_DIR) / "docs" / "servicing.md"), ProgramSources(), kComposed);
  EXPECT_EQ(unknown, std::vector<std::string>{}) << testing::PrintToString(unknown);
}

TEST(QuotedTextsTest, QuoteMustBeAWholeLiteralAndIsReadAcrossLinesOutsideCode) {
  const std::string page =
      "A box \"Can't read\n  Bin file!!\" shows; `\"in code\"` and\n```\n\"fenced\"\n```\n"
      "then \"EC ACK Fail !ACK = 00\", \"Made up!!\" and \"Bin file!!\", only part of a text.\n";
  const std::string sources = "L\"Can't read Bin file!!\" L\"EC ACK Fail !ACK = \"";
  EXPECT_EQ(UnknownQuotes(page, sources, {{"EC ACK Fail !ACK = 00", {"EC ACK Fail !ACK = "}}}),
            (std::vector<std::string>{"Made up!!", "Bin file!!"}));
}

}  // namespace
