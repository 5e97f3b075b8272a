#pragma once

// The in-game screen's scene as the pieces and the statistics see it: blown pieces fly
// to the pig on parabolas, special pieces, groups, one-coloured sweeps and pairs get
// their animations, scores show as banners and on the displays. The in-game world
// makes one and publishes it as g_fishkaScene.

#include "gamelogic/FishkaScene.h"

class NumBlownFishkasDisplayer;
class PairedFishkas;
class Piggie;
class ScoreDisplayer;

// The objects of the in-game world's side panel that the scene shows the figures on and
// tells of flights; each null while the world has no panel.
struct InGamePanel
{
    Piggie* piggie = nullptr; // the front of the pig
    ScoreDisplayer* score = nullptr;
    ScoreDisplayer* maxCombo = nullptr;
    NumBlownFishkasDisplayer* numBlown = nullptr;
};

class InGameScene : public FishkaScene
{
public:
    // Loads the special-piece animations' sounds (the other effects' come with the game's
    // resources). The panel is the world's, filled in when it builds one.
    explicit InGameScene(const InGamePanel& panel);

    bool StartFlight(Fishka* fishka, const Vector2& target, float time) override;
    void OnFlightStarted() override;
    int AddExtraAnim(Fishka* fishka, int kind) override;
    void PlayExtraAnimDeath(Obj* extraAnim) override;
    int AddGroupOutline(Fishka* fishka, int color, const bool (&open)[6]) override;
    void AddOnecoloredBlow(Fishka* fishka, Fishka* source) override;
    void OnPairMoved(Obj* pair, Fishka* fishka) override;
    void StartPairDisappear(Obj* pair) override;
    void AddGroupScoreBanner(ObjContainer* container, int value, int kind, const Vector2& pos) override;
    void AddBigScoreBanner(ObjContainer* container, int value, float pitch) override;
    void ShowMaxCombo(ObjContainer* container, int combo) override;
    void ShowScore(int score, float numBlown) override;

    // Links two neighbouring pieces of one container with a pair link, attached to both.
    static PairedFishkas* AddPair(Fishka* first, Fishka* second);
    // Kills what a level leaves behind besides its pieces: flights, pair links, banners,
    // special-piece looks, outlines and rays (pig flashes end by themselves).
    static void KillLevelEffects(ObjContainer& container);

private:
    const InGamePanel& m_panel;
};
