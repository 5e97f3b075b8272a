// The scene objects: one inheritance chain from a bare placement up to a
// clickable picture. Every object a window shows or ticks derives from it.
#pragma once

#include <string>
#include <vector>

#include "framework/Vector2.h"
#include "platform/hge.h"

class ObjContainer;

const int INVALID_ID = -1;

// Where and how large: centre in design coordinates, angle, uniform scale, draw layer.
class Positionable
{
public:
    virtual ~Positionable() = default;

    const Vector2& GetPos() const { return m_pos; }
    // Moves the centre.
    virtual void SetPos(const Vector2& pos) { m_pos = pos; }
    float GetAngle() const { return m_angle; }
    // Turns the object, in radians.
    virtual void SetAngle(float angle) { m_angle = angle; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    float GetZ() const { return m_z; }
    // Moves the object to another draw layer; lower z is drawn first.
    virtual void SetZ(float z) { m_z = z; }

private:
    Vector2 m_pos = ZERO_VECTOR;
    float m_angle = 0.0f;
    float m_scale = 1.0f;
    float m_z = 0.0f;
};

// An object with an identity in a container, an alpha, a per-frame update and a drawing.
class Obj : public Positionable
{
public:
    Obj() = default;
    Obj(const Obj&) = delete;
    Obj& operator=(const Obj&) = delete;

    // The id the container gave, INVALID_ID before the object is added.
    int GetId() const { return m_id; }
    // The name the container indexes it by; empty for most objects.
    const std::string& GetName() const { return m_name; }
    // The container that holds the object, null before it is added.
    ObjContainer* GetContainer() const { return m_container; }
    // True until the object is killed.
    bool IsAlive() const { return !m_killed; }
    bool IsKilled() const { return m_killed; }
    float GetAlpha() const { return m_alpha; }
    // Opacity multiplied into whatever the object draws, 1 = opaque.
    void SetAlpha(float alpha) { m_alpha = alpha; }

    // Called once the container has given the object its id.
    virtual void OnAdded() {}
    // Marks the object dead; its container deletes it after the current update pass.
    virtual void Kill();
    // Advances the object by dt seconds, once per frame.
    virtual void Update(float dt);
    // Draws the object; the container calls it in z order.
    virtual void Render() {}
    // Adds the textures the object may draw, now or later in its life.
    virtual void CollectPictures(std::vector<HTEXTURE>& /*pictures*/) const {}
    // A line about the object's state for debugging; empty unless a class has something to say.
    virtual std::string GetDebugInfo() const { return {}; }
    // Told by a layered animation of the object that one of its layers has ended.
    virtual void OnAnimationFinished(int layer, int animIndex);

protected:
    // Before the object joins a container: the name it is indexed by there.
    void SetName(const std::string& name) { m_name = name; }
    // Before the object joins a container: the id it keeps there (ObjContainer::AddObjWithId).
    void SetId(int id) { m_id = id; }

private:
    friend class ObjContainer; // sets the id, name and container

    int m_id = INVALID_ID;
    std::string m_name;
    ObjContainer* m_container = nullptr;
    bool m_killed = false;
    float m_alpha = 1.0f;
};

// An object drawn as one sprite of its own, centred on its position.
class StaticSpriteObj : public Obj
{
public:
    // The sprite at its own pixel size, centred on the point.
    StaticSpriteObj(const std::string& spritePath, const Vector2& centre);
    // The sprite stretched to the size, its top left corner at the point.
    StaticSpriteObj(const std::string& spritePath, const Vector2& topLeft, const Vector2& size);
    ~StaticSpriteObj() override;

    // The drawn size in design units, before the object's scale; also a control's hit rectangle.
    const Vector2& GetSize() const { return m_size; }
    // Stretches the sprite to the size, keeping the centre.
    void SetSize(const Vector2& size);
    int GetSpriteId() const { return m_spriteId; }
    const Vector2& GetSpriteScale() const { return m_spriteScale; }

    // Draws the sprite while the object is alive.
    void Render() override;
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

private:
    int m_spriteId;
    Vector2 m_spriteScale; // maps the sprite's pixel size onto the drawn size
    Vector2 m_size;
};

// A picture that can be hidden, disabled, hovered and clicked.
class Control : public StaticSpriteObj
{
public:
    Control(const std::string& spritePath, const Vector2& centre, float z);

    void Show() { m_visible = true; }
    // Ends any hover look first (the mouse counts as gone), then hides.
    void Hide();
    bool IsVisible() const { return m_visible; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    // Draws only while visible.
    void Render() override;

    // True when the point lies on the control's rectangle (borders included) and it is visible;
    // scale, angle and the enabled flag are not looked at.
    virtual bool HitTest(const Vector2& point);
    // The mouse has come over the control.
    virtual void OnMouseEnter() {}
    // The mouse has left the control (also when it is hidden).
    virtual void OnMouseLeave() {}
    // A press and release of the left button both landed on the control.
    virtual void OnClick() {}

private:
    bool m_visible = true;
    bool m_enabled = true;
};
