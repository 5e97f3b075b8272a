// The black veil over everything while one screen gives way to another.
// Owned by the window manager, held by no container.
#pragma once

#include <memory>

#include "framework/Obj.h"
#include "framework/Vector2.h"

class hgeSprite;

class Fader : public Obj
{
public:
    // Covers the rectangle from (0, 0) to size (the design screen).
    explicit Fader(const Vector2& size);
    ~Fader() override;

    // Starts towards black (FadeOut) or clear (FadeIn); takes effect from the second update.
    void FadeOut(float time);
    void FadeIn(float time);
    // Jump to a level at once, leaving a running fade to go on from there.
    void SetClear();
    void SetBlack();

    bool IsFading() const;
    bool IsBlack() const;
    float GetLevel() const { return m_level; }

    void Update(float dt) override;
    void Render() override;

private:
    void SetLevel(float value);
    void StartFade(float speed);

    Vector2 m_size;
    std::unique_ptr<hgeSprite> m_sprite;
    float m_level = 0.0f; // 0 clear .. 1 black
    float m_speed = 0.0f; // level change per second
    // The update that starts a fade leaves the level where it was.
    bool m_skipNextStep = false;
};
