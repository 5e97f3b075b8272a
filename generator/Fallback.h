// Stand-ins for requested files that no recipe makes yet, so the game always starts.
#pragma once

namespace datagen
{

class Output;
struct AssetRequest;

// A labelled cream panel for a picture, a soft pop for a sound.
void MakeStandIn(Output& out, const AssetRequest& request);

} // namespace datagen
