// The picture requests other developers write in generator/assets-*.txt:
// one "path | WxH | what it shows" a line; '#' starts a comment.
#pragma once

#include <string>
#include <vector>

namespace datagen
{

struct AssetRequest
{
    std::string path;
    int width = 0; // 0 when the line gives no size
    int height = 0;
    std::string what;
    std::string listFile; // the list that asked for it, for messages
};

// Reads every assets-*.txt of the folder, sorted by file name; bad lines throw naming file and line.
std::vector<AssetRequest> ReadAssetLists(const std::string& folder);

// Requests read at start-up, for recipes that follow the asked size.
const std::vector<AssetRequest>& AssetRequests();
void SetAssetRequests(std::vector<AssetRequest> requests);
// The request for a path, or null.
const AssetRequest* FindRequest(const std::string& path);
// The asked size of a path, or the fallback when nobody asked.
void RequestedSize(const std::string& path, int& w, int& h, int fallbackW, int fallbackH);

} // namespace datagen
