/*
 * Plays up to MAX_LAYERS animations at once and reports each one that runs out. A layer gets its
 * model first, then SetAnimation copies one of the model's animations into it, and the colour,
 * scale and mode calls adjust that copy. Update advances the copies and, when there is an owner,
 * drops an ended one and calls the owner's OnAnimationFinished; Render draws what is left in layer
 * order. SimpleAnimatedObj wraps one such stack as a scene object and makes itself the owner,
 * which is how the end of an animation can kill it.
 */
#include "framework/RenderEntity.h"

#include <stdexcept>

#include "base/FormattedException.h"
#include "framework/AnimationsServer.h"
#include "framework/Application.h"

namespace
{
const DWORD OPAQUE_WHITE = 0xFFFFFFFF;
const float SIMPLE_ANIMATED_OBJ_Z = 13.0f;

bool IsLayerInRange(int layer)
{
    // A negative number turns into a huge unsigned one, so one comparison rejects both ends.
    return unsigned(layer) < unsigned(MAX_LAYERS);
}

// An alpha byte from a 0..255 value, cut toward zero; a NaN counts as 0.
DWORD AlphaByte(double value)
{
    // Written as a negated comparison because every comparison with NaN is false, which sends NaN
    // in here too.
    if (!(value > 0.0))
        return 0;
    return value < 255.0 ? DWORD(value) : 255;
}

DWORD WithAlpha(DWORD color, DWORD alphaByte)
{
    // The old alpha is masked off first, so the sum cannot carry. alphaByte must be at most 255:
    // 0xFF102030 with 127 gives 0x7F102030.
    return (color & 0xFFFFFF) + (alphaByte << 24);
}

// The engine's SetMode jumps to the mode's first frame; keeping the end must not move the picture.
void AddKeepAtEndFlag(hgeAnimation* instance)
{
    const int frame = instance->GetFrame();
    instance->SetMode(instance->GetMode() | KEEP_AT_END_FLAG);
    instance->SetFrame(frame);
}
} // namespace

RenderEntity::Layer& RenderEntity::CheckedLayer(int layer)
{
    // Shares the range check of the const version. Casting const away is valid because this
    // overload runs on a non-const object.
    return const_cast<Layer&>(static_cast<const RenderEntity*>(this)->CheckedLayer(layer));
}

const RenderEntity::Layer& RenderEntity::CheckedLayer(int layer) const
{
    if (!IsLayerInRange(layer))
        throw FormattedExceptionWithFileLineInfo(__FILE__, __LINE__).Format("layer out of range");
    return m_layers[layer];
}

hgeAnimation* RenderEntity::ModelInstance(int layer) const
{
    const Layer& l = CheckedLayer(layer);
    // A copy can outlive its model when SetModel finds none; it then still updates and draws, but
    // the mode operations leave it alone.
    return l.model ? l.instance.get() : nullptr;
}

void RenderEntity::SetModel(int layer, const std::string& modelName)
{
    CheckedLayer(layer).model = g_app->GetAnimatedModelsServer()->GetModel(modelName.c_str());
}

void RenderEntity::SetAnimation(int layer, int animIndex, bool loop)
{
    Layer& l = CheckedLayer(layer);
    // Without a model the layer stays as it was, including a copy that is still playing.
    if (!l.model)
        return;
    // Each layer owns its copy, so its frame and mode change without touching the model or other
    // layers. The previous copy is freed here.
    l.instance = std::make_unique<hgeAnimation>(*l.model->GetAnimation(unsigned(animIndex)));
    l.animIndex = animIndex;
    // Colour and scale start over with each animation, so callers set their own values after
    // SetAnimation, not before.
    l.color = OPAQUE_WHITE;
    l.scale = 1.0f;
    if (loop)
        l.instance->SetMode(HGEANIM_FWD | HGEANIM_LOOP);
    l.instance->Play();
}

void RenderEntity::SetAnimPhase(int layer, float t)
{
    hgeAnimation* instance = ModelInstance(layer);
    if (!instance)
        return;
    instance->Stop();
    AddKeepAtEndFlag(instance);
    // The flag is set first, since setting the mode moves the frame. With 10 frames, t = 1 gives
    // frame 9 and t = 0.5 gives int(4.5) = 4.
    instance->SetFrame(int((instance->GetFrames() - 1) * t));
}

void RenderEntity::KeepAnimationAtEnd(int layer)
{
    if (hgeAnimation* instance = ModelInstance(layer))
        AddKeepAtEndFlag(instance);
}

void RenderEntity::SetAnimAlpha(int layer, float alpha)
{
    Layer& l = CheckedLayer(layer);
    l.color = WithAlpha(l.color, AlphaByte(alpha * 255.0));
}

DWORD RenderEntity::GetAnimColor(int layer) const
{
    if (!IsLayerInRange(layer))
        throw std::out_of_range("RenderEntity::GetAnimColor(): layer out of range");
    return m_layers[layer].color;
}

void RenderEntity::SetAnimColor(int layer, DWORD color)
{
    CheckedLayer(layer).color = color;
}

void RenderEntity::SetAnimScale(int layer, float scale)
{
    CheckedLayer(layer).scale = scale;
}

Vector2 RenderEntity::GetAnimSize(int layer) const
{
    const Layer& l = CheckedLayer(layer);
    if (!l.instance)
        return ZERO_VECTOR;
    return Vector2(l.instance->GetWidth(), l.instance->GetHeight());
}

bool RenderEntity::IsAnimationPlaying(int layer) const
{
    const hgeAnimation* instance = ModelInstance(layer);
    // The flag alone is enough, so a layer stopped by SetAnimPhase also counts as playing.
    return instance && (instance->IsPlaying() || (instance->GetMode() & KEEP_AT_END_FLAG));
}

void RenderEntity::PlayAnimationReversed(int layer)
{
    hgeAnimation* instance = ModelInstance(layer);
    if (!instance)
        return;
    // With the flag left in, Update would never see the reversed run as ended and the owner would
    // not be told.
    instance->SetMode((instance->GetMode() | HGEANIM_REV) & ~KEEP_AT_END_FLAG);
    if (!instance->IsPlaying())
        instance->Play();
}

bool RenderEntity::IsAtLastFrame(int layer) const
{
    const hgeAnimation* instance = CheckedLayer(layer).instance.get();
    return instance && instance->GetFrame() + 1 == instance->GetFrames();
}

void RenderEntity::Update(float dt)
{
    for (int layer = 0; layer < MAX_LAYERS; ++layer)
    {
        Layer& l = m_layers[layer];
        if (!l.instance)
            continue;
        l.instance->Update(dt);
        const bool ended = !l.instance->IsPlaying() && !(l.instance->GetMode() & KEEP_AT_END_FLAG);
        // Without an owner the stopped copy stays in its layer and is still drawn.
        if (ended && m_owner)
        {
            // Cleared before the owner hears of it, so it may start another animation here.
            l.instance.reset();
            m_owner->OnAnimationFinished(layer, l.animIndex);
        }
    }
}

void RenderEntity::Render(const Vector2& position, float angle, float scale, float alpha, float verticalScale) const
{
    if (verticalScale < 0.0f)
        verticalScale = scale;
    for (const Layer& l : m_layers)
    {
        if (!l.instance)
            continue;
        const float ownAlpha = float((l.color >> 24) / 255.0);
        // The layer's own alpha is multiplied by the one passed in: an opaque layer drawn at 0.5
        // gets 127.5, cut to 127. The stored colour is left unchanged, so repeated draws do not
        // fade it further.
        const DWORD color = WithAlpha(l.color, AlphaByte(ownAlpha * alpha * 255.0));
        g_app->GetAnimationsServer()->RenderAnimation(l.instance.get(), position, angle, scale * l.scale,
                                                      verticalScale * l.scale, color);
    }
}

void RenderEntity::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    // Goes by models, not by copies, so a layer that plays nothing at the moment still adds its
    // pictures.
    for (const Layer& layer : m_layers)
        if (layer.model)
            layer.model->CollectPictures(pictures);
}

SimpleAnimatedObj::SimpleAnimatedObj(const std::string& modelName)
{
    SetZ(SIMPLE_ANIMATED_OBJ_Z);
    m_entity.SetOwner(this);
    m_entity.SetModel(0, modelName);
    // Must follow SetModel, or there would be no model to copy from and the layer would stay
    // empty.
    m_entity.SetAnimation(0, 0, true);
}

void SimpleAnimatedObj::Render()
{
    if (IsAlive())
        m_entity.Render(GetPos(), GetAngle(), GetScale(), GetAlpha());
}

// The layer number is ignored: the end of an animation on any layer kills the object once the
// switch is on.
void SimpleAnimatedObj::OnAnimationFinished(int, int)
{
    if (m_killOnAnimEnd)
        Kill();
}
