// Layered animation: a fixed stack of layers, each playing its own copy of one
// animation of an animated model, drawn one over the other at the owner's
// placement. A layer whose animation runs out tells the owner.
#pragma once

#include <memory>
#include <string>

#include "framework/Obj.h"
#include "framework/Vector2.h"
#include "platform/hgeanim.h"

class AnimatedModel;

const int MAX_LAYERS = 6;
// Our own bit in the engine's mode word: a stopped animation stays on its last
// frame, counts as playing and keeps its layer.
const int KEEP_AT_END_FLAG = 8;

class RenderEntity
{
public:
    RenderEntity() = default;
    ~RenderEntity() = default;
    RenderEntity(const RenderEntity&) = delete;
    RenderEntity& operator=(const RenderEntity&) = delete;

    // The object told when a layer's animation ends; without one, ended layers keep their last frame.
    void SetOwner(Obj* owner) { m_owner = owner; }
    // Picks the model a layer plays from; an unknown name leaves the layer without one.
    // The animation now playing on the layer goes on.
    void SetModel(int layer, const std::string& modelName);
    // The model the layer plays from; null when it has none.
    const AnimatedModel* GetModel(int layer) const { return CheckedLayer(layer).model; }
    // Starts a fresh copy of the model's animation on the layer, from its first frame,
    // with white colour and scale 1; looping or played once.
    void SetAnimation(int layer, int animIndex, bool loop);
    // Stops the layer on the frame at t (0 the first, 1 the last) and keeps it there.
    void SetAnimPhase(int layer, float t);
    // Lets the layer's animation stay on its last frame when it ends, without telling the owner.
    void KeepAnimationAtEnd(int layer);
    // Sets the alpha (0..1) of the layer's colour, keeping its hue.
    void SetAnimAlpha(int layer, float alpha);
    DWORD GetAnimColor(int layer) const;
    // The layer's ARGB colour; 0xFFFFFFFF leaves the animation its own colour.
    void SetAnimColor(int layer, DWORD color);
    // The layer's own scale on top of the one passed to Render.
    void SetAnimScale(int layer, float scale);
    // The frame size of the layer's animation, (0, 0) when it plays nothing.
    Vector2 GetAnimSize(int layer) const;
    // True while the layer plays or is kept at its end.
    bool IsAnimationPlaying(int layer) const;
    // Runs the layer's animation backwards from its last frame, once or looping as it was;
    // a layer kept at its end plays again and ends as any other.
    void PlayAnimationReversed(int layer);
    // True while the layer shows the last frame of its animation.
    bool IsAtLastFrame(int layer) const;

    // Advances every layer; ended ones are cleared and reported to the owner.
    void Update(float dt);
    // Draws the layers bottom up; a negative vertical scale takes the scale.
    void Render(const Vector2& position, float angle, float scale, float alpha, float verticalScale = -1.0f) const;
    // Adds the textures of every animation of the layers' models: any may be played next.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const;

private:
    struct Layer
    {
        std::unique_ptr<hgeAnimation> instance; // the layer's own copy of the model's animation
        int animIndex = 0;
        DWORD color = 0;
        float scale = 0.0f;
        AnimatedModel* model = nullptr; // not owned
    };

    // The layer of that number; 6 or more (or negative) throws "layer out of range".
    Layer& CheckedLayer(int layer);
    const Layer& CheckedLayer(int layer) const;
    // Layers that have both a model and an animation copy: those the mode operations touch.
    hgeAnimation* ModelInstance(int layer) const;

    Obj* m_owner = nullptr;
    Layer m_layers[MAX_LAYERS];
};

// A scene object that is nothing but a layered animation, optionally dying
// when one of its animations ends.
class SimpleAnimatedObj : public Obj
{
public:
    // Layer 0 loops the model's first animation; drawn at z 13.
    explicit SimpleAnimatedObj(const std::string& modelName);

    void SetModel(int layer, const std::string& modelName) { m_entity.SetModel(layer, modelName); }
    const AnimatedModel* GetModel(int layer) const { return m_entity.GetModel(layer); }
    void SetAnimation(int layer, int animIndex, bool loop) { m_entity.SetAnimation(layer, animIndex, loop); }
    void KeepAnimationAtEnd(int layer) { m_entity.KeepAnimationAtEnd(layer); }
    void SetAnimAlpha(int layer, float alpha) { m_entity.SetAnimAlpha(layer, alpha); }
    DWORD GetAnimColor(int layer) const { return m_entity.GetAnimColor(layer); }
    void SetAnimColor(int layer, DWORD color) { m_entity.SetAnimColor(layer, color); }
    void SetAnimScale(int layer, float scale) { m_entity.SetAnimScale(layer, scale); }
    // From now on the object kills itself when any of its layers ends.
    void SetKillOnAnimEnd() { m_killOnAnimEnd = true; }

    void Update(float dt) override { m_entity.Update(dt); }
    // Draws the layers while the object is alive.
    void Render() override;
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override { m_entity.CollectPictures(pictures); }
    void OnAnimationFinished(int layer, int animIndex) override;

protected:
    RenderEntity& GetRenderEntity() { return m_entity; }
    const RenderEntity& GetRenderEntity() const { return m_entity; }

private:
    RenderEntity m_entity;
    bool m_killOnAnimEnd = false;
};
