// The built data folder is complete: every file a configuration names exists,
// the fonts parse, the pictures are PNGs and the sounds are whole Ogg Vorbis streams.
#include <gtest/gtest.h>

#include "framework/FontServer.h"
#include "platform/MixerSource.h"
#include "platform/hgefont.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// GAME_DATA_DIR must be defined at compile time. If the folder is missing, the directory iterators
// below throw and the test that uses them fails.
const fs::path DATA = GAME_DATA_DIR;

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The match is case-sensitive, so a name ending in ".PNG" is not taken for a data file.
bool IsDataFileName(const std::string& token)
{
    for (const char* ext : {".png", ".jpg", ".ogg", ".fnt"})
        if (EndsWith(token, ext))
            return true;
    return false;
}

// Runs of separators count as one, so no part is ever empty: "a,, b" split at ", " gives "a" and
// "b". A text of separators alone gives an empty list.
std::vector<std::string> Split(const std::string& s, const char* separators)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    while ((pos = s.find_first_not_of(separators, pos)) != std::string::npos)
    {
        size_t end = s.find_first_of(separators, pos);
        parts.push_back(s.substr(pos, end - pos));
        pos = end;
    }
    return parts;
}

// The key is empty when the name stands on a line without '='.
struct NamedFile
{
    std::string cfg, key, name;
};

// Every value of every .cfg that names a data file, with the key that names it.
std::vector<NamedFile> NamedFiles()
{
    std::vector<NamedFile> named;
    for (const auto& entry : fs::recursive_directory_iterator(DATA))
    {
        if (entry.path().extension() != ".cfg")
            continue;
        std::istringstream in(ReadFileBytes(entry.path()));
        std::string line;
        while (std::getline(in, line))
        {
            // Comments go first, so a file named only in a comment is not required. With no '#',
            // find returns npos and substr keeps the whole line.
            line = line.substr(0, line.find('#'));
            size_t eq = line.find('=');
            std::vector<std::string> key = Split(line.substr(0, eq == std::string::npos ? 0 : eq), " \t\r");
            // A line without '=' is searched as a whole. "Img = a.png, b.ogg # c.png" gives two
            // entries, both with the key "Img".
            std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
            for (const std::string& token : Split(value, " \t\r,;()"))
                if (IsDataFileName(token))
                    named.push_back({entry.path().filename().string(), key.empty() ? "" : key[0], token});
        }
    }
    return named;
}

int NumLevels()
{
    std::istringstream in(ReadFileBytes(DATA / "levels.cfg"));
    std::string line;
    while (std::getline(in, line))
    {
        // With '=' among the separators, "NumLevels = 12 # all" splits into exactly "NumLevels"
        // and "12". If no line matches, the count falls back to 1.
        std::vector<std::string> parts = Split(line.substr(0, line.find('#')), " \t\r=");
        if (parts.size() == 2 && parts[0] == "NumLevels")
            return std::stoi(parts[1]);
    }
    return 1;
}

// How far a numbered pattern must reach, by the key that holds it; other patterns need their first file.
int PatternCount(const std::string& key)
{
    if (key == "TrophyImgPattern")
        return 7;
    if (key == "ImgLevelPattern" || key == "IdeaInfoPattern")
        return NumLevels();
    if (key == "StoryImgPattern")
        return NumLevels() + 1; // the ending's story after the last level
    return 1;
}

// The first number conversion of a pattern ("%d", "%02d" ...): where it starts and how long it is.
bool FindNumber(const std::string& s, size_t& at, size_t& length)
{
    // A '%' that does not lead to digits and a 'd' is passed over: in "%c_%02d" the search skips
    // "%c" and reports position 3, length 4. When nothing is found, "at" is npos and "length" is
    // left as it was.
    for (at = s.find('%'); at != std::string::npos; at = s.find('%', at + 1))
    {
        size_t end = at + 1;
        while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
            ++end;
        if (end < s.size() && s[end] == 'd')
        {
            length = end + 1 - at;
            return true;
        }
    }
    return false;
}

// The concrete names a pattern stands for: its first number from 1 to the count (a second number as 1),
// "%c" as the rating letters. The data listing is lower case, so the letters are looked for in lower case.
std::vector<std::string> Expand(const std::string& name, int count)
{
    std::vector<std::string> names;
    size_t at = 0, length = 0;
    if (FindNumber(name, at, length))
    {
        for (int n = 1; n <= count; ++n)
        {
            char number[32];
            // Only the matched conversion is used as the format, so a "%c" elsewhere in the name
            // never reaches snprintf without an argument.
            std::snprintf(number, sizeof number, name.substr(at, length).c_str(), n);
            // The recursion with count 1 handles what follows the first number: "t%d_%c.png" with
            // count 2 gives six names, t1_a to t2_c, and "p%d_%02d.png" with count 2 gives p1_01
            // and p2_01.
            for (const std::string& rest : Expand(name.substr(0, at) + number + name.substr(at + length), 1))
                names.push_back(rest);
        }
    }
    else if (size_t c = name.find("%c"); c != std::string::npos)
    {
        for (const char* letter : {"a", "b", "c"})
            names.push_back(name.substr(0, c) + letter + name.substr(c + 2));
    }
    else
    {
        names.push_back(name);
    }
    return names;
}

// Windows name their sounds without the "sound/" folder they load from.
bool ExistsInData(const std::string& name)
{
    // Only .ogg names get the second try under "sound"; a picture must exist at the path as
    // written. A folder of that name does not count.
    return fs::is_regular_file(DATA / name) || (EndsWith(name, ".ogg") && fs::is_regular_file(DATA / "sound" / name));
}

// The extension includes its dot and must match exactly. The order of the result is whatever the
// file system gives, so callers must not depend on it.
std::vector<fs::path> FilesWithExtension(const std::string& ext)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(DATA))
        if (entry.is_regular_file() && entry.path().extension() == ext)
            files.push_back(entry.path());
    return files;
}

// Reads four bytes, highest first: 00 00 01 00 gives 256. The cast to uint8_t keeps a byte above
// 0x7F from being sign-extended where char is signed. The caller must make sure that at + 3 lies
// inside the string.
uint32_t Be32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}

struct PngSize
{
    bool ok;
    uint32_t w, h;
};

PngSize ReadPngSize(const fs::path& p)
{
    std::string s = ReadFileBytes(p);
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: length, type, 13 data bytes and
    // checksum. That chunk comes first in a PNG, so width and height sit at offsets 16 and 20. The
    // image data itself is not examined.
    if (s.size() < 33 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || s.compare(12, 4, "IHDR") != 0)
        return {false, 0, 0};
    return {true, Be32(s, 16), Be32(s, 20)};
}

// The Ogg page checksum: highest bit first, starting from zero, with no final inversion. It is
// defined over the page with its own checksum field set to zero, so the caller must clear those
// four bytes first.
uint32_t OggCrc(const std::string& page)
{
    uint32_t crc = 0;
    for (unsigned char c : page)
    {
        crc ^= uint32_t(c) << 24;
        for (int k = 0; k < 8; ++k)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Each early return in ReadOgg fills only the error, so a refused stream reports zero channels,
// rate and seconds.
struct OggInfo
{
    std::string error; // empty when the stream is whole
    int channels = 0;
    uint32_t rate = 0;
    double seconds = 0;
};

// Walks every page (capture pattern, checksum), checks the Vorbis headers and the end-of-stream page.
OggInfo ReadOgg(const fs::path& p)
{
    std::string s = ReadFileBytes(p);
    OggInfo info;
    size_t pos = 0;
    int pages = 0;
    bool ended = false;
    int64_t lastGranule = 0;
    std::string firstPacket;
    while (pos < s.size())
    {
        // Tested before the next page is parsed, so bytes appended to a finished stream are
        // refused, even if they form a valid page.
        if (ended)
            return {"data after the end-of-stream page"};
        if (pos + 27 > s.size() || s.compare(pos, 4, "OggS") != 0)
            return {"no Ogg page at byte " + std::to_string(pos)};
        // A page header is 27 fixed bytes, the last of them the number of segments, followed by a
        // table with one length byte per segment. Both sizes are checked against the file before
        // anything behind them is read.
        size_t segments = uint8_t(s[pos + 26]);
        if (pos + 27 + segments > s.size())
            return {"page header cut short"};
        // The body is as long as the table's entries together: 255, 255 and 10 make 520 bytes.
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += uint8_t(s[pos + 27 + i]);
        size_t length = 27 + segments + body;
        if (pos + length > s.size())
            return {"page body cut short"};
        std::string page = s.substr(pos, length);
        uint32_t stored = uint32_t(uint8_t(page[22])) | uint32_t(uint8_t(page[23])) << 8 |
                          uint32_t(uint8_t(page[24])) << 16 | uint32_t(uint8_t(page[25])) << 24;
        // The stored value is taken out first, then its field is cleared in the copy, as the
        // checksum was computed with zeros there.
        std::memset(&page[22], 0, 4);
        if (OggCrc(page) != stored)
            return {"bad checksum on page " + std::to_string(pages)};
        // Vorbis puts its identification header alone on the first page, so this page's body is
        // the first packet.
        if (pages == 0)
            firstPacket = page.substr(27 + segments);
        // The granule position counts samples from the start of the stream, so the value left
        // after the last page is the total length. Copying the bytes directly relies on a
        // little-endian machine, as Ogg stores them in that order.
        std::memcpy(&lastGranule, &s[pos + 6], 8);
        // Bit 4 of the header type marks the last page of the stream.
        ended = (uint8_t(s[pos + 5]) & 4) != 0;
        pos += length;
        ++pages;
    }
    // An empty file also ends here, since the loop never runs.
    if (!ended)
        return {"no end-of-stream page"};
    // The identification header is 30 bytes: a type byte, "vorbis", a 4-byte version, the channel
    // count at offset 11 and the sample rate at offset 12.
    if (firstPacket.size() < 30 || firstPacket.compare(0, 7, "\x01vorbis") != 0)
        return {"first packet is not a Vorbis identification header"};
    info.channels = uint8_t(firstPacket[11]);
    std::memcpy(&info.rate, &firstPacket[12], 4);
    if (info.channels == 0 || info.rate == 0)
        return {"no channels or no sample rate"};
    // For example, a final position of 441000 at 44100 samples a second is 10 seconds. The rate
    // was checked above, so this does not divide by zero.
    info.seconds = double(lastGranule) / info.rate;
    return info;
}

TEST(DataSetTest, EveryFileTheConfigurationsNameExists)
{
    std::vector<NamedFile> named = NamedFiles();
    // Without this check, a folder in which no name is found would pass with nothing tested.
    ASSERT_FALSE(named.empty()) << "no .cfg in " << DATA << " names a data file";
    for (const NamedFile& n : named)
        for (const std::string& name : Expand(n.name, PatternCount(n.key)))
            EXPECT_TRUE(ExistsInData(name)) << n.cfg << ": key '" << n.key << "' names missing '" << name << "'";
}

// Every animation line of a model file names a strip in the data folder that holds all its frames.
void CheckModelFile(const fs::path& file)
{
    std::istringstream in(ReadFileBytes(file));
    std::string line;
    bool inBlock = false, nameLine = false;
    while (std::getline(in, line))
    {
        if (line.rfind("[AnimatedModel]", 0) == 0)
        {
            // The first line with any words after the opening tag is the model's name, not an
            // animation, and is skipped once per block.
            inBlock = nameLine = true;
            continue;
        }
        if (line.rfind("[/AnimatedModel]", 0) == 0)
        {
            inBlock = false;
            continue;
        }
        std::vector<std::string> words = Split(line, " \t\r");
        if (!inBlock || words.empty())
            continue;
        if (nameLine)
        {
            nameLine = false;
            continue;
        }
        // A failed ASSERT leaves only this function: the rest of this file goes unchecked, but the
        // caller carries on with its next file.
        ASSERT_TRUE(fs::is_regular_file(DATA / words[0])) << file << " names missing '" << words[0] << "'";
        // "texture frames width height fps", with the defaults of the game's reader.
        int frames = words.size() >= 2 ? std::stoi(words[1]) : 1;
        double fw = words.size() >= 3 ? std::stod(words[2]) : 256.0;
        // A missing or negative height means square frames.
        double fh = words.size() >= 4 && std::stod(words[3]) >= 0 ? std::stod(words[3]) : fw;
        PngSize png = ReadPngSize(DATA / words[0]);
        ASSERT_TRUE(png.ok) << words[0];
        int columns = int(png.w / fw);
        // Also guards the division below.
        ASSERT_GT(columns, 0) << words[0] << " narrower than one frame";
        // Rounds up to whole rows: 10 frames of 64x64 on a strip 256 wide make 4 columns and (10 +
        // 3) / 4 = 3 rows, so the picture must be 192 high.
        int rows = (frames + columns - 1) / columns;
        EXPECT_LE(rows * fh, png.h + 0.5) << words[0] << " too short for " << frames << " frames";
    }
}

TEST(DataSetTest, EveryModelStripHoldsItsFrames)
{
    // The generator's own list of models must match the strips it draws.
    CheckModelFile(fs::path(GAME_SOURCE_DIR) / "generator" / "models.txt");
    if (fs::exists(DATA / "animations.cfg"))
        CheckModelFile(DATA / "animations.cfg");
}

TEST(DataSetTest, TheSoundsTheGameLoadsByNameExist)
{
    // Names carry neither folder nor extension; the loop adds both. A new sound is covered by this
    // test only once it is listed here.
    const char* SOUNDS[] = {"ball_check",
                            "ball_finish",
                            "ball_fly",
                            "balls_group",
                            "block",
                            "block_born",
                            "block_die",
                            "bomb",
                            "bomb_born",
                            "bomb_die",
                            "bonus_game",
                            "button_push",
                            "button_shake",
                            "congratulations",
                            "go",
                            "golden_born",
                            "golden_die_bad",
                            "golden_die_good",
                            "idea_found",
                            "ideametr",
                            "mm_flash",
                            "no_moves",
                            "onecolor_born",
                            "onecolor_die",
                            "pig_push",
                            "ready",
                            "rotate_back",
                            "statistics",
                            "white_born",
                            "white_die",
                            "wow"};
    for (const char* name : SOUNDS)
        EXPECT_TRUE(fs::is_regular_file(DATA / "sound" / (std::string(name) + ".ogg"))) << name;
}

TEST(DataSetTest, FontsParseAndCoverPrintableAscii)
{
    for (const char* font : {"fonts/font.fnt", "fonts/font_combo.fnt", "fonts/font_big.fnt"})
    {
        SCOPED_TRACE(font);
        std::istringstream in(ReadFileBytes(DATA / font));
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        ASSERT_EQ(line, "[HGEFONT]");
        // Starts as not ok, so a Char line that comes before the Bitmap line fails instead of
        // being measured against nothing.
        PngSize bitmap{false, 0, 0};
        std::set<int> codes;
        while (std::getline(in, line))
        {
            // '=' and the space are separators here and in the next split, so a font must give
            // these two characters by hex code, not in quotes.
            std::vector<std::string> kv = Split(line, "=\r");
            if (kv.size() != 2)
                continue;
            std::string key = Split(kv[0], " \t")[0], value = Split(kv[1], " \t")[0];
            if (key == "Bitmap")
            {
                bitmap = ReadPngSize((DATA / font).parent_path() / value);
                ASSERT_TRUE(bitmap.ok) << "bitmap '" << value << "'";
                continue;
            }
            ASSERT_EQ(key, "Char");
            ASSERT_TRUE(bitmap.ok) << "Char before Bitmap";
            int code = -1;
            std::string rest;
            if (value[0] == '"')
            {
                // Quoted form: in "A",12,... the character is at index 1 and the numbers start at
                // 4, behind the closing quote and comma. Taking fixed positions lets a quoted
                // comma or quote work too.
                ASSERT_GE(value.size(), 4u) << line;
                code = uint8_t(value[1]);
                rest = value.substr(4);
            }
            else
            {
                // Hex form: in 41,12,... two digits give the code and the numbers start at 3.
                code = std::stoi(value.substr(0, 2), nullptr, 16);
                rest = value.substr(3);
            }
            std::vector<std::string> f = Split(rest, ",");
            ASSERT_EQ(f.size(), 6u) << line;
            // The first four numbers are the glyph's rectangle in the bitmap; the last two must be
            // present but are not checked.
            int x = std::stoi(f[0]), y = std::stoi(f[1]), w = std::stoi(f[2]), h = std::stoi(f[3]);
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && uint32_t(x + w) <= bitmap.w &&
                        uint32_t(y + h) <= bitmap.h)
                << "glyph outside the bitmap: " << line;
            // insert reports false in "second" for a code already in the set.
            EXPECT_TRUE(codes.insert(code).second) << "glyph twice: " << line;
        }
        for (int c = 32; c < 127; ++c)
            EXPECT_TRUE(codes.count(c)) << "no glyph for '" << char(c) << "'";
        EXPECT_TRUE(codes.count(0x85)) << "no ellipsis";
    }
}

// The generated fonts as the game loads and draws them.
class DataSetFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.IsStarted());
        // The server has to run on the real data folder before a test adds a font, since the tests
        // name fonts relative to it.
        m_engine.StartFileServer(DATA);
    }

    // The frame's pixels after the text is drawn at its top-left corner.
    std::vector<uint32_t> Drawn(int font, const char* text)
    {
        m_engine.BeginFrame();
        m_fonts.PrintText(font, text, HGETEXT_LEFT, Vector2(0, 0), 1.0f, 1.0f);
        m_engine.EndFrame();
        // Pixels are stored row by row, so two equal vectors mean two identical frames. Whatever
        // falls outside the window is not seen.
        std::vector<uint32_t> pixels;
        for (int y = 0; y < HeadlessEngine::HEIGHT; ++y)
            for (int x = 0; x < HeadlessEngine::WIDTH; ++x)
                pixels.push_back(HeadlessEngine::Pixel(x, y));
        return pixels;
    }

    // Declared before the fonts, so it is built first and destroyed last: the fonts are released
    // while the engine still exists.
    HeadlessEngine m_engine;
    FontServer m_fonts;
};

TEST_F(DataSetFontTest, EachFontLoadsInTheGameAndDrawsDigits)
{
    struct Case
    {
        const char* file;
        float minHeight, maxHeight; // the score, combo and big faces grow in that order
    };
    const Case CASES[] = {
        {"fonts/font.fnt", 28, 50}, {"fonts/font_combo.fnt", 40, 70}, {"fonts/font_big.fnt", 64, 100}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.file);
        int id = m_fonts.AddFont(c.file);
        ASSERT_TRUE(m_fonts.GetFont(id)->IsLoaded());
        Vector2 size = m_fonts.GetTextSize(id, "0123456789");
        // Both limits are exclusive.
        EXPECT_GT(size.y, c.minHeight);
        EXPECT_LT(size.y, c.maxHeight);
        // Digits share one width, so scores do not jitter as they count.
        EXPECT_FLOAT_EQ(m_fonts.GetTextSize(id, "1").x, m_fonts.GetTextSize(id, "8").x);
        // Ten digits must be wider than 2.5 times their height, a quarter of the height per digit:
        // at a height of 40 the row must exceed 100.
        EXPECT_GT(size.x, 5 * size.y * 0.5f);
        for (int ch = 32; ch < 127; ++ch)
            EXPECT_NE(m_fonts.GetFont(id)->GetSprite(char(ch)), nullptr) << "no glyph for " << char(ch);
        // An "8" drawn at the top-left lights pixels of its face.
        m_engine.BeginFrame();
        m_fonts.PrintText(id, "8", HGETEXT_LEFT, Vector2(0, 0), 1.0f, 1.0f);
        m_engine.EndFrame();
        // A pixel counts as lit when its lowest colour byte is above 128, so faint edge pixels do
        // not add to the sum.
        int lit = 0;
        for (int y = 0; y < HeadlessEngine::HEIGHT; ++y)
            for (int x = 0; x < HeadlessEngine::WIDTH; ++x)
                lit += (HeadlessEngine::Pixel(x, y) & 0xFF) > 0x80;
        EXPECT_GT(lit, 20);
    }
}

// The combo banners write step 3 as "3q": the combo font draws a multiplication sign there,
// while the other fonts keep the letter.
TEST_F(DataSetFontTest, TheComboFontMarksAComboStepWithAMultiplicationSign)
{
    const char* const TIMES = "\xD7"; // in the fonts' code page
    const int combo = m_fonts.AddFont("fonts/font_combo.fnt");
    const std::vector<uint32_t> mark = Drawn(combo, "q");
    EXPECT_EQ(mark, Drawn(combo, TIMES));
    // Two blank frames would also be equal, so the mark must light pixels of its own.
    EXPECT_GT(std::count_if(mark.begin(), mark.end(), [](uint32_t p) { return (p & 0xFF) > 0x80; }), 20);
    const int score = m_fonts.AddFont("fonts/font.fnt");
    EXPECT_NE(Drawn(score, "q"), Drawn(score, TIMES));
}

TEST(DataSetTest, PicturesArePngs)
{
    std::vector<fs::path> pictures = FilesWithExtension(".png");
    ASSERT_FALSE(pictures.empty());
    for (const fs::path& p : pictures)
    {
        PngSize png = ReadPngSize(p);
        // Rests on the header's size alone, with both sides from 1 to 4096.
        EXPECT_TRUE(png.ok && png.w > 0 && png.h > 0 && png.w <= 4096 && png.h <= 4096) << p;
    }
}

TEST(DataSetTest, SoundsAreWholeOggVorbisStreams)
{
    std::vector<fs::path> sounds = FilesWithExtension(".ogg");
    ASSERT_FALSE(sounds.empty());
    for (const fs::path& p : sounds)
    {
        OggInfo info = ReadOgg(p);
        // A refused stream keeps its length of 0, so it fails the duration check below as well.
        EXPECT_EQ(info.error, "") << p;
        // Decided by the folder that holds the file directly, so a file deeper inside "music" is
        // judged as an effect.
        bool music = p.parent_path().filename() == "music";
        // Music loops run 30 to 90 s; effects stay short.
        if (music)
            EXPECT_TRUE(info.seconds >= 30 && info.seconds <= 90) << p << ": " << info.seconds << " s";
        else
            EXPECT_TRUE(info.seconds > 0 && info.seconds <= 5) << p << ": " << info.seconds << " s";
    }
}

struct Decoded
{
    std::vector<short> samples; // first channel only
    bool ok = false;
};

// Decoded by the engine's own decoder, as 16-bit samples.
Decoded Decode(const fs::path& p)
{
    std::string bytes = ReadFileBytes(p);
    std::unique_ptr<EffectSource> sound = EffectSource::Decode(bytes.data(), bytes.size());
    Decoded d;
    MixerSource::Span span;
    if (sound == nullptr || !sound->SpanAt(0, false, span))
        return d;
    // Frames hold two interleaved channels, so index 2 * i picks the first. A full-scale 1.0
    // becomes 32768, one more than a short holds, and is clamped to 32767.
    for (int64_t i = 0; i < span.count; ++i)
        d.samples.push_back(short(std::clamp(std::lround(span.frames[2 * i] * 32768.0f), -32768L, 32767L)));
    d.ok = true;
    return d;
}

// The largest jump between neighbouring samples, counting the step into "from" itself. Starting at
// 1 or later keeps s[i - 1] inside the vector: {0, 5, 3} from 0 to 3 gives 5.
int MaxStep(const std::vector<short>& s, size_t from, size_t to)
{
    int m = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to && i < s.size(); ++i)
        m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

TEST(DataSetTest, SoundsDoNotClipAndMusicLoopsWithoutAClick)
{
    for (const fs::path& p : FilesWithExtension(".ogg"))
    {
        Decoded d = Decode(p);
        // The first file that does not decode ends the test, so the files after it are not
        // examined.
        ASSERT_TRUE(d.ok) << p << " does not decode";
        int peak = 0;
        for (short v : d.samples)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_LT(peak, 32000) << p << " clips";
        if (p.parent_path().filename() != "music")
            continue;
        // Across the loop point the wave moves no faster than it does just before and after it.
        const std::vector<short>& s = d.samples;
        // When the music repeats, the first sample follows the last, so their difference is the
        // jump heard at the loop point.
        int seam = std::abs(s.front() - s.back());
        int near = std::max(MaxStep(s, 0, 200), MaxStep(s, s.size() - 200, s.size()));
        // The seam may be half as large again as the steepest step among the 200 samples on either
        // side: 400 allows 600. In quiet passages the floor of 330 applies, as a nearby step of
        // 100 would allow only 150.
        EXPECT_LE(seam, std::max(near * 3 / 2, 330)) << p << " clicks at its loop point";
    }
}

TEST(DataSetTest, TheWholeDataFolderStaysSmall)
{
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(DATA))
        if (entry.is_regular_file())
            total += entry.file_size();
    EXPECT_LT(total, 50u * 1024 * 1024);
}

TEST(DataSetTest, DamagedOggIsRefused)
{
    // The stream check itself must catch a flipped byte and a cut file.
    fs::path sample = DATA / "sound" / "button_push.ogg";
    ASSERT_TRUE(fs::exists(sample));
    std::string bytes = ReadFileBytes(sample);
    fs::path tmp = fs::temp_directory_path() / "datasettest_damaged.ogg";
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::string flipped = bytes;
    // One bit changes and the length stays the same, so a check of the file's size would not
    // notice it.
    flipped[bytes.size() / 2] ^= 0x40;
    // A page header alone is longer than the 10 bytes removed, so the cut leaves part of the last
    // page behind, and that page fails its length checks.
    const Case CASES[] = {{"flipped byte", flipped}, {"cut short", bytes.substr(0, bytes.size() - 10)}, {"empty", ""}};
    for (const Case& c : CASES)
    {
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // ReadOgg opens the file. Opening it again truncates what the previous case wrote.
        std::ofstream(tmp, std::ios::binary) << c.bytes;
        EXPECT_NE(ReadOgg(tmp).error, "") << c.what;
    }
    fs::remove(tmp);
}

} // namespace
