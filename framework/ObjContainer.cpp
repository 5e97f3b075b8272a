#include "framework/ObjContainer.h"

#include <algorithm>
#include <bit>

#include "base/FormattedException.h"

namespace
{
const int SLOT_MASK = MAX_OBJECTS - 1;
// A slot that has held this many objects is retired, so no id ever turns negative.
const int LAST_GENERATION = 0x1FFFF;
const size_t REMOVAL_QUEUE_RESERVE = 1000;

// The float's bits turned so that unsigned order is numeric order; both zeros are one.
uint32_t OrderedBits(float z)
{
    const uint32_t bits = std::bit_cast<uint32_t>(z == 0.0f ? 0.0f : z);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}
} // namespace

ObjRecords::ObjRecords()
{
    m_freeSlots.reserve(MAX_OBJECTS);
    Reset();
}

void ObjRecords::Reset()
{
    m_records.assign(MAX_OBJECTS, ObjRecord());
    m_freeSlots.clear();
    for (int slot = MAX_OBJECTS - 1; slot >= 0; --slot)
    {
        m_records[slot].m_nodeId = slot;
        m_freeSlots.push_back(slot);
    }
    m_liveCount = 0;
    m_first = -1;
    m_last = -1;
}

int ObjRecords::AllocNode(Obj* obj)
{
    if (m_freeSlots.empty())
        ASSERT(0);
    const int slot = m_freeSlots.back();
    m_freeSlots.pop_back();

    ObjRecord& record = m_records[slot];
    record.m_obj = obj;
    LinkAtTail(record);
    return slot + (record.m_totalObjects << BITS_IN_MAX_OBJECTS);
}

bool ObjRecords::AllocNodeWithId(Obj* obj, int id)
{
    ASSERT(id >= 0);
    ObjRecord& record = m_records[id & SLOT_MASK];
    if (record.m_used)
    {
        if (record.m_totalObjects == (id >> BITS_IN_MAX_OBJECTS))
            return false;
        ASSERT(0);
    }
    record.m_totalObjects = id >> BITS_IN_MAX_OBJECTS;
    // A retired slot is on no stack; any other free one is taken off it wherever it lies.
    const auto free = std::find(m_freeSlots.begin(), m_freeSlots.end(), record.m_nodeId);
    if (free != m_freeSlots.end())
        m_freeSlots.erase(free);
    record.m_obj = obj;
    LinkAtTail(record);
    return true;
}

void ObjRecords::LinkAtTail(ObjRecord& record)
{
    record.m_used = true;
    if (m_liveCount == 0)
        m_first = record.m_nodeId;
    else
    {
        m_records[m_last].m_next = record.m_nodeId;
        record.m_prev = m_last;
    }
    m_last = record.m_nodeId;
    ++m_liveCount;
}

void ObjRecords::FreeNode(ObjRecord& record, bool deleteObj)
{
    // The record is fully freed before the object goes, so a destructor that adds
    // an object to this container gets a clean slot and a new generation.
    Obj* obj = record.m_obj;
    Unlink(record);
    record.m_obj = nullptr;
    record.m_used = false;
    if (record.m_totalObjects < LAST_GENERATION)
        m_freeSlots.push_back(record.m_nodeId);
    ++record.m_totalObjects;
    --m_liveCount;
    if (deleteObj)
        delete obj;
}

void ObjRecords::Unlink(ObjRecord& record)
{
    if (record.m_prev >= 0)
        m_records[record.m_prev].m_next = record.m_next;
    else
        m_first = record.m_next;
    if (record.m_next >= 0)
        m_records[record.m_next].m_prev = record.m_prev;
    else
        m_last = record.m_prev;
    record.m_prev = -1;
    record.m_next = -1;
}

ObjContainer::ObjContainer()
{
    m_removalQueue.reserve(REMOVAL_QUEUE_RESERVE);
}

ObjContainer::~ObjContainer()
{
    Clear();
}

int ObjContainer::AddObj(Obj* pObj)
{
    ASSERT(pObj);
    ASSERT(pObj->GetId() == INVALID_ID);
    pObj->m_id = m_allObjects.AllocNode(pObj);
    pObj->m_container = this;
    IndexName(pObj);
    pObj->OnAdded();
    return pObj->GetId();
}

bool ObjContainer::AddObjWithId(Obj* pObj)
{
    ASSERT(pObj);
    if (!m_allObjects.AllocNodeWithId(pObj, pObj->GetId()))
        return false;
    pObj->m_container = this;
    IndexName(pObj);
    return true;
}

void ObjContainer::IndexName(Obj* obj)
{
    // A later object of the same name takes the entry over.
    if (!obj->GetName().empty())
        m_nameToId[obj->GetName()] = obj->GetId();
}

void ObjContainer::UnindexName(const Obj* obj)
{
    // Only its own entry: a later object of the same name keeps the name.
    const auto entry = m_nameToId.find(obj->GetName());
    if (entry != m_nameToId.end() && entry->second == obj->GetId())
        m_nameToId.erase(entry);
}

Obj* ObjContainer::GetObjByName(const std::string& name) const
{
    return GetEntityByObjId(GetIdByName(name));
}

int ObjContainer::GetIdByName(const std::string& name) const
{
    const auto entry = m_nameToId.find(name);
    return entry == m_nameToId.end() ? INVALID_ID : entry->second;
}

void ObjContainer::RenameObj(int id, const std::string& newName)
{
    Obj* obj = GetEntityByObjId(id);
    if (!obj || obj->GetName() == newName)
        return;
    UnindexName(obj);
    obj->m_name = newName;
    IndexName(obj);
}

Obj* ObjContainer::GetEntityByObjId(int id) const
{
    if (id < 0)
        return nullptr;
    const ObjRecord& record = m_allObjects.m_records[id & SLOT_MASK];
    if (!record.m_used || record.m_totalObjects != (id >> BITS_IN_MAX_OBJECTS))
        return nullptr;
    return record.m_obj;
}

void ObjContainer::ScheduleRemoval(int id)
{
    m_removalQueue.push_back(id);
}

void ObjContainer::ProcessRemovals()
{
    if (m_updating)
        m_removalsDeferred = true;
    else
        DeleteQueued();
}

void ObjContainer::DeleteQueued()
{
    // By index: a destructor may kill further objects and grow the queue meanwhile.
    for (size_t i = 0; i < m_removalQueue.size(); ++i)
    {
        const int id = m_removalQueue[i];
        const Obj* obj = GetEntityByObjId(id);
        if (!obj)
            continue;
        UnindexName(obj);
        m_allObjects.FreeNode(m_allObjects.m_records[id & SLOT_MASK], true);
    }
    m_removalQueue.clear();
}

void ObjContainer::Update(float dt)
{
    // An object may pop its window from its update; deleting objects in the middle
    // of this walk would pull them from under it, so that waits for the end.
    m_updating = true;
    for (iterator iter = begin(); iter != end(); ++iter)
        (*iter)->Update(dt);
    m_updating = false;
    if (m_removalsDeferred)
    {
        m_removalsDeferred = false;
        ProcessRemovals();
    }
}

void ObjContainer::Render()
{
    m_renderOrder.clear();
    m_drawKeys.clear();
    for (Obj* obj : *this)
    {
        m_renderOrder.push_back(obj);
        m_drawKeys.push_back(OrderedBits(obj->GetZ()));
    }
    SortRenderOrder();
    for (Obj* obj : m_renderOrder)
        obj->Render();
}

void ObjContainer::SortRenderOrder()
{
    // A radix sort by bytes of the z key, lowest first: stable, so equal z keeps the
    // order of adding, and it works in the kept scratch vectors without allocating.
    const size_t count = m_renderOrder.size();
    if (count < 2)
        return;
    m_sortedOrder.resize(count);
    m_sortedKeys.resize(count);
    for (int shift = 0; shift < 32; shift += 8)
    {
        size_t start[257] = {};
        for (uint32_t key : m_drawKeys)
            ++start[((key >> shift) & 0xFF) + 1];
        // Layers are few and mostly whole numbers, so many bytes are alike in every key.
        if (start[((m_drawKeys[0] >> shift) & 0xFF) + 1] == count)
            continue;
        for (int digit = 0; digit < 256; ++digit)
            start[digit + 1] += start[digit];
        for (size_t i = 0; i < count; ++i)
        {
            const size_t to = start[(m_drawKeys[i] >> shift) & 0xFF]++;
            m_sortedKeys[to] = m_drawKeys[i];
            m_sortedOrder[to] = m_renderOrder[i];
        }
        m_drawKeys.swap(m_sortedKeys);
        m_renderOrder.swap(m_sortedOrder);
    }
}

void ObjContainer::Clear()
{
    for (iterator iter = begin(); iter != end(); ++iter)
    {
        ASSERT(*iter);
        ASSERT(GetEntityByObjId(iter.m_nodeId +
                                (m_allObjects.m_records[iter.m_nodeId].m_totalObjects << BITS_IN_MAX_OBJECTS)));
        (*iter)->Kill();
    }
    DeleteQueued();
    m_allObjects.Reset();
    m_nameToId.clear();
    m_removalQueue.clear();
}

void ObjContainer::KillAll()
{
    for (Obj* obj : *this)
        obj->Kill();
}
