#pragma once

// The pig mascot. Each pig on screen is two of these: the back part (the pig and the
// inside of its basket, drawn under the flying pieces) and the front part (the basket
// wall, drawn over them), which passes every state change on to the back part so both
// always play the same row. Blown pieces fly into the basket; enough of them make the
// pig cheer, and a click makes it squeal.

#include "framework/Obj.h"
#include "framework/RenderEntity.h"

#include <vector>

class Piggie : public Obj
{
public:
    enum State
    {
        STATE_IDLE = 0,
        STATE_BINGO = 1,
        STATE_POKE = 2,
        STATE_LOOP = 3,
    };

    // The animated models of the two parts.
    static constexpr const char* FRONT_MODEL = "Piggie";
    static constexpr const char* BACK_MODEL = "PiggieBack";

    // The front part when child (the back part) is given, else the back part.
    explicit Piggie(Piggie* child);

    bool HasChild() const { return m_child != nullptr; }
    int GetState() const { return m_state; }
    // Arrivals counted since the last change of state.
    int GetArrivalCount() const { return m_arrivalCounter; }

    // A piece is on its way: after "NumFishkaForBingo" of them, or at once with force, the pig cheers.
    void OnFishkaArrived(bool force);
    // Whether a click at p is on the pig: within "PiggieRadius", scaled with the pig, of its centre.
    bool IsUnder(const Vector2& p) const;
    // The pig was clicked.
    void Poke();
    // The main menu's endless dance.
    void StartLoop();
    void SetIdle();
    // The rows this pig and its back part play where they are (all four unless told): only
    // their pictures are kept ready.
    void SetRows(std::vector<int> rows);

    // A cheer or a squeal returns to idle once its row has played.
    void Update(float dt) override;
    void Render() override;
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

private:
    void SetState(int state);
    const char* ModelName() const;

    Piggie* m_child; // not owned: the back part lives in the same container
    std::vector<int> m_rows = {STATE_IDLE, STATE_BINGO, STATE_POKE, STATE_LOOP};
    int m_state = STATE_IDLE;
    RenderEntity m_animation;
    int m_arrivalCounter = 0;
    int m_pokeSound;
    int m_bingoSound = -1;
    int m_loopSound = -1;
};

// The in-game screen's front pig while the screen exists, else null.
extern Piggie* g_piggie;
