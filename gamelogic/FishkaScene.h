#pragma once

// What the pieces and the sublevel statistics ask of the in-game scene around
// them: the flights, effect animations and banners they add, and the displays the
// scores go to. The in-game effects implement it; every operation of this base
// does nothing, so pieces and statistics also run on their own (a flight that
// nobody flies ends at once).

#include "framework/Vector2.h"

class Fishka;
class Obj;
class ObjContainer;

class FishkaScene
{
public:
    virtual ~FishkaScene() = default;

    // Starts the flight of a blown piece to the target, taking time seconds; the flight
    // calls Fishka::OnBlowFinished on arrival. False when the scene flies nothing.
    virtual bool StartFlight(Fishka* /*fishka*/, const Vector2& /*target*/, float /*time*/) { return false; }
    // The pig hears of a piece on its way to it.
    virtual void OnFlightStarted() {}
    // The special-piece animation of the kind over the piece; its object id, -1 for none.
    virtual int AddExtraAnim(Fishka* /*fishka*/, int /*kind*/) { return -1; }
    // The special-piece animation plays its death and goes.
    virtual void PlayExtraAnimDeath(Obj* /*extraAnim*/) {}
    // The outline of a grouped piece in the colour; open[i] where direction i has no piece
    // of the piece's code. Its object id, -1 for none.
    virtual int AddGroupOutline(Fishka* /*fishka*/, int /*color*/, const bool (&/*open*/)[6]) { return -1; }
    // The ray from a one-coloured piece to a piece of its colour that it sweeps away.
    virtual void AddOnecoloredBlow(Fishka* /*fishka*/, Fishka* /*source*/) {}
    // The link of a pair follows the piece that moved.
    virtual void OnPairMoved(Obj* /*pair*/, Fishka* /*fishka*/) {}
    // The link of a pair fades away with its blown piece.
    virtual void StartPairDisappear(Obj* /*pair*/) {}

    // A floating score (kind 0) or combo number (kind 1) at the position.
    virtual void AddGroupScoreBanner(ObjContainer* /*container*/, int /*value*/, int /*kind*/, const Vector2& /*pos*/)
    {
    }
    // A milestone score of a cascade, its sound at the pitch.
    virtual void AddBigScoreBanner(ObjContainer* /*container*/, int /*value*/, float /*pitch*/) {}
    // The sublevel's combo on its display; above 0 a banner swells from the display as well.
    // Nothing when the screen has no combo display.
    virtual void ShowMaxCombo(ObjContainer* /*container*/, int /*combo*/) {}
    // The shown score (the player's total) and the shown count of blown pieces.
    virtual void ShowScore(int /*score*/, float /*numBlown*/) {}
};

// The in-game screen's scene while it exists, else null (the pieces then use a scene that does nothing).
extern FishkaScene* g_fishkaScene;

// g_fishkaScene, or a scene that does nothing.
FishkaScene& GetFishkaScene();
