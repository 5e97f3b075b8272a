#include "generator/Fallback.h"

#include "generator/AssetList.h"
#include "generator/Draw.h"
#include "generator/Recipe.h"
#include "generator/Synth.h"

#include <algorithm>

namespace datagen {

void MakeStandIn(Output& out, const AssetRequest& request)
{
    const std::string& p = request.path;
    std::string ext = p.size() > 4 ? p.substr(p.size() - 4) : "";
    if (ext == ".ogg") {
        WriteOgg(out, p, SoftPop(600, 0.12), 0.3);
        return;
    }
    int w = request.width ? request.width : 128, h = request.height ? request.height : 128;
    Canvas canvas(w, h);
    DrawPanel(canvas.cr(), 0, 0, w, h, std::min(w, h) * 0.15);
    DrawFittedText(canvas.cr(), request.what.empty() ? p : request.what, w / 2.0, h / 2.0, w * 0.8, h * 0.25,
                   {1, 0.9, 0.5}, {0.35, 0.2, 0.1});
    canvas.Save(out, p);
}

} // namespace datagen
