// The minigame's task text at its start, or its end text once the picture is
// whole: the current level's animation of the text model, fading in, staying
// and fading out, then left invisible until the screen replaces it.
#pragma once

#include "gamelogic/PopupImageDisplayer.h"

class MinigameTaskDisplayer : public PopupImageDisplayer
{
public:
    // start: the task ("MinigameText"), else the end text ("MinigameEndText").
    explicit MinigameTaskDisplayer(bool start);
    ~MinigameTaskDisplayer() override;

    // Adds the pictures of both texts: the screen makes the end text only once the picture is whole.
    static void CollectTextPictures(std::vector<HTEXTURE>& pictures);
};
