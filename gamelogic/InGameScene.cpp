/*
 * Answers the calls of the pieces and statistics by putting short-lived objects into an
 * ObjContainer, taken from the piece concerned or passed in by the caller. The calls that act on
 * an existing effect get it as a plain Obj and find its real type by dynamic_cast. Figures go to
 * the displays through m_panel, which is looked at afresh on each call, so displays the world
 * makes after this scene are picked up and null ones are skipped.
 */
#include "gamelogic/InGameScene.h"

#include "framework/ObjContainer.h"
#include "gamelogic/BigScoreObj.h"
#include "gamelogic/ExtraFeatureAnimObj.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/FishkaGroup.h"
#include "gamelogic/GroupScoreObj.h"
#include "gamelogic/MaxComboObj.h"
#include "gamelogic/NumBlownFishkasDisplayer.h"
#include "gamelogic/OnecoloredBlowObj.h"
#include "gamelogic/PairedFishkas.h"
#include "gamelogic/ParabolicMover.h"
#include "gamelogic/Piggie.h"
#include "gamelogic/ScoreDisplayer.h"

namespace
{
// Adds the object at the piece's position to the piece's container; its id.
int AddAtFishka(Fishka* fishka, Obj* obj)
{
    obj->SetPos(fishka->GetPos());
    return fishka->GetContainer()->AddObj(obj);
}

// KillLevelEffects goes by this list alone: an effect type that is not named here stays in the
// container when the level is reset.
bool IsLevelEffect(Obj* obj)
{
    return dynamic_cast<ParabolicMover*>(obj) || dynamic_cast<PairedFishkas*>(obj) ||
           dynamic_cast<GroupScoreObj*>(obj) || dynamic_cast<MaxComboObj*>(obj) || dynamic_cast<BigScoreObj*>(obj) ||
           dynamic_cast<ExtraFeatureAnimObj*>(obj) || dynamic_cast<FishkaGroup*>(obj) ||
           dynamic_cast<OnecoloredBlowObj*>(obj);
}
} // namespace

// Keeps a reference, not a copy, so the panel struct must outlive the scene.
InGameScene::InGameScene(const InGamePanel& panel) : m_panel(panel)
{
    ExtraFeatureAnimObj::LoadSounds();
}

bool InGameScene::StartFlight(Fishka* fishka, const Vector2& target, float time)
{
    fishka->GetContainer()->AddObj(new ParabolicMover(*fishka, target, time));
    return true;
}

void InGameScene::OnFlightStarted()
{
    if (m_panel.piggie)
        m_panel.piggie->OnFishkaArrived(false);
}

int InGameScene::AddExtraAnim(Fishka* fishka, int kind)
{
    return AddAtFishka(fishka, new ExtraFeatureAnimObj(kind));
}

void InGameScene::PlayExtraAnimDeath(Obj* extraAnim)
{
    // An object of another type has no death animation to play and is killed at once; extraAnim
    // itself must not be null, since that branch calls through it.
    if (auto* extra = dynamic_cast<ExtraFeatureAnimObj*>(extraAnim))
        extra->PlayDeath();
    else
        extraAnim->Kill();
}

int InGameScene::AddGroupOutline(Fishka* fishka, int color, const bool (&open)[6])
{
    return AddAtFishka(fishka, new FishkaGroup(color, open));
}

void InGameScene::AddOnecoloredBlow(Fishka* fishka, Fishka* source)
{
    fishka->GetContainer()->AddObj(new OnecoloredBlowObj(fishka, source));
}

void InGameScene::OnPairMoved(Obj* pair, Fishka*)
{
    // A null pair or an object of another type is ignored, because the cast then gives null.
    if (auto* link = dynamic_cast<PairedFishkas*>(pair))
        link->OnFishkaMoved();
}

void InGameScene::StartPairDisappear(Obj* pair)
{
    if (auto* link = dynamic_cast<PairedFishkas*>(pair))
        link->StartDisappear();
}

void InGameScene::AddGroupScoreBanner(ObjContainer* container, int value, int kind, const Vector2& pos)
{
    if (!container)
        return;
    auto* banner = new GroupScoreObj(value, kind);
    banner->SetPos(pos);
    container->AddObj(banner);
}

void InGameScene::AddBigScoreBanner(ObjContainer* container, int value, float pitch)
{
    if (container)
        container->AddObj(new BigScoreObj(value, pitch));
}

void InGameScene::ShowMaxCombo(ObjContainer* container, int combo)
{
    if (!m_panel.maxCombo)
        return;
    m_panel.maxCombo->SetScore(combo);
    // A combo of 0 still resets the display above, but gets no banner.
    if (combo > 0 && container)
        container->AddObj(new MaxComboObj(combo, m_panel.maxCombo->GetTextCentre()));
}

void InGameScene::ShowScore(int score, float numBlown)
{
    if (m_panel.score)
        m_panel.score->SetScore(score);
    if (m_panel.numBlown)
        m_panel.numBlown->SetValue(numBlown);
}

PairedFishkas* InGameScene::AddPair(Fishka* first, Fishka* second)
{
    auto* link = new PairedFishkas(first, second);
    first->GetContainer()->AddObj(link);
    link->Attach();
    return link;
}

void InGameScene::KillLevelEffects(ObjContainer& container)
{
    for (Obj* obj : container)
        if (obj->IsAlive() && IsLevelEffect(obj))
            obj->Kill();
}
