/*
 * Reads the text lists of wanted pictures and keeps one shared set of requests for lookup by path.
 * ReadAssetLists parses and returns the entries without storing them; a caller hands them to
 * SetAssetRequests, and until then lookups find nothing. RequestedSize builds on FindRequest and
 * falls back to the caller's numbers.
 */
#include "generator/AssetList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace datagen
{

namespace
{

std::vector<AssetRequest> g_requests;

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    // Nothing but blanks: stop here, since the arithmetic below needs a real start.
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

AssetRequest ParseLine(const std::string& line, const std::string& where)
{
    size_t bar1 = line.find('|');
    if (bar1 == std::string::npos)
        throw std::runtime_error(where + ": expected \"path | WxH | what it shows\"");
    size_t bar2 = line.find('|', bar1 + 1);
    AssetRequest r;
    r.path = Trim(line.substr(0, bar1));
    // The second bar may be missing; the size then runs to the end of the line.
    std::string size = Trim(line.substr(bar1 + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar1 - 1));
    r.what = bar2 == std::string::npos ? "" : Trim(line.substr(bar2 + 1));
    if (r.path.empty())
        throw std::runtime_error(where + ": empty path");
    // Sizes like "64x64", "1024 x 768" or "512x256 (frames 64x64)": the first pair counts.
    int w = 0, h = 0;
    // Text without a pair of numbers is accepted and leaves both at 0, so RequestedSize uses the
    // fallback.
    if (sscanf(size.c_str(), "%d x %d", &w, &h) == 2 || sscanf(size.c_str(), "%dx%d", &w, &h) == 2)
    {
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
            throw std::runtime_error(where + ": size out of range '" + size + "'");
        r.width = w;
        r.height = h;
    }
    return r;
}

} // namespace

std::vector<AssetRequest> ReadAssetLists(const std::string& folder)
{
    std::vector<std::filesystem::path> lists;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            std::string name = entry.path().filename().string();
            if (name.rfind("assets-", 0) == 0 && entry.path().extension() == ".txt")
                lists.push_back(entry.path());
        }
    // Directory order is unspecified; sorting fixes which duplicate comes first.
    std::sort(lists.begin(), lists.end());
    std::vector<AssetRequest> result;
    for (const auto& list : lists)
    {
        std::ifstream in(list);
        std::string line;
        for (int lineNo = 1; std::getline(in, line); ++lineNo)
        {
            // Without a '#', find gives npos and substr keeps the whole line.
            std::string body = Trim(line.substr(0, line.find('#')));
            if (body.empty())
                continue;
            AssetRequest r = ParseLine(body, list.filename().string() + ":" + std::to_string(lineNo));
            r.listFile = list.filename().string();
            result.push_back(r);
        }
    }
    return result;
}

const std::vector<AssetRequest>& AssetRequests()
{
    return g_requests;
}

void SetAssetRequests(std::vector<AssetRequest> requests)
{
    g_requests = std::move(requests);
}

// The first match wins. The pointer goes into g_requests, so SetAssetRequests invalidates it.
const AssetRequest* FindRequest(const std::string& path)
{
    for (const auto& r : g_requests)
        if (r.path == path)
            return &r;
    return nullptr;
}

void RequestedSize(const std::string& path, int& w, int& h, int fallbackW, int fallbackH)
{
    const AssetRequest* r = FindRequest(path);
    w = r && r->width ? r->width : fallbackW;
    h = r && r->height ? r->height : fallbackH;
}

} // namespace datagen
