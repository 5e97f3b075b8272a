#include "framework/Obj.h"

#include "framework/ObjContainer.h"

void Obj::Kill()
{
    // No test for an earlier kill: the container skips the second queue entry.
    m_killed = true;
    if (m_container && m_id != INVALID_ID)
        m_container->ScheduleRemoval(m_id);
}

void Obj::Update(float) {}

void Obj::OnAnimationFinished(int, int) {}
