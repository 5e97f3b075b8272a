// The scene objects of one window: owns them, hands out ids that stay unique
// over time, updates them oldest first, deletes the killed ones after the update
// pass and draws them in z order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/Obj.h"

const int BITS_IN_MAX_OBJECTS = 14;
const int MAX_OBJECTS = 1 << BITS_IN_MAX_OBJECTS;

// One slot of the pool.
struct ObjRecord
{
    int m_nodeId = -1; // the slot's own number
    int m_prev = -1;   // neighbours in the live list, -1 for none
    int m_next = -1;
    Obj* m_obj = nullptr;
    bool m_used = false;
    int m_totalObjects = 0; // objects held before the current one: the id's generation
};

// The slots, the free-slot stack and the live list (in the order of adding).
class ObjRecords
{
public:
    ObjRecords();

    // Takes a free slot for the object, links it at the tail and returns its id.
    int AllocNode(Obj* obj);
    // Takes the slot the id names for the object, with the id's generation; false when
    // a live object has that id already.
    bool AllocNodeWithId(Obj* obj, int id);
    // Unlinks the slot and gives it back (or retires it after its last generation);
    // deletes the object when asked to.
    void FreeNode(ObjRecord& record, bool deleteObj);
    // Back to a freshly built pool, generations included.
    void Reset();

    int GetLiveCount() const { return m_liveCount; }
    int GetFirst() const { return m_first; }

    std::vector<ObjRecord> m_records; // MAX_OBJECTS, never resized, so records keep their addresses

private:
    void LinkAtTail(ObjRecord& record);
    void Unlink(ObjRecord& record);

    std::vector<int> m_freeSlots; // back is the top: freed slots are reused first
    int m_liveCount = 0;
    int m_first = -1;
    int m_last = -1;
};

class ObjContainer
{
public:
    // Walks the live objects oldest first; the next slot is read when stepping,
    // so objects added meanwhile are reached too.
    template <typename ObjPtr> class Iterator
    {
    public:
        Iterator(int nodeId, const std::vector<ObjRecord>& records) : m_nodeId(nodeId), m_records(records) {}
        ObjPtr operator*() const { return m_records[m_nodeId].m_obj; }
        Iterator& operator++()
        {
            m_nodeId = m_records[m_nodeId].m_next;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_nodeId == other.m_nodeId; }

        int m_nodeId; // -1 at the end

    private:
        const std::vector<ObjRecord>& m_records;
    };
    typedef Iterator<Obj*> iterator;
    typedef Iterator<const Obj*> const_iterator;

    ObjContainer();
    ~ObjContainer();
    ObjContainer(const ObjContainer&) = delete;
    ObjContainer& operator=(const ObjContainer&) = delete;

    // Takes ownership of a new object, gives it its id and returns the id.
    int AddObj(Obj* pObj);
    // Takes ownership of an object that carries its id already (one made again with
    // the id it had); false, and nothing taken, when a live object has that id.
    bool AddObjWithId(Obj* pObj);
    // The live object with this id, or null once it is gone (also after its slot was reused).
    Obj* GetEntityByObjId(int id) const;
    // Queues a killed object for deletion at the next removal step (Obj::Kill calls this).
    void ScheduleRemoval(int id);
    // Deletes the objects queued since the last call.
    void ProcessRemovals();
    // Updates every object, oldest first, including those added during the pass.
    void Update(float dt);
    // Draws every object by ascending z; equal z in the order of adding.
    void Render();
    // Kills and deletes every object and starts the ids again from 0.
    void Clear();
    // Kills every object; they go at the next removal step.
    void KillAll();

    // The object last added or renamed under the name, null for none (or an empty name).
    Obj* GetObjByName(const std::string& name) const;
    // Its id, -1 for none.
    int GetIdByName(const std::string& name) const;
    // Gives the object of the id a new name (empty: none) in the index and in the object.
    void RenameObj(int id, const std::string& newName);
    // How many objects the container holds, killed ones included until their removal.
    int GetObjCount() const { return m_allObjects.GetLiveCount(); }

    iterator begin() { return iterator(m_allObjects.GetFirst(), m_allObjects.m_records); }
    iterator end() { return iterator(-1, m_allObjects.m_records); }
    const_iterator begin() const { return const_iterator(m_allObjects.GetFirst(), m_allObjects.m_records); }
    const_iterator end() const { return const_iterator(-1, m_allObjects.m_records); }

private:
    void IndexName(Obj* obj);
    void UnindexName(const Obj* obj);
    void DeleteQueued();
    // Orders the draw scratch by ascending z, ties in the order of adding.
    void SortRenderOrder();

    ObjRecords m_allObjects;
    std::map<std::string, int> m_nameToId;
    // Ids, not slots: a slot freed and refilled within one removal step must not lose its new object.
    std::vector<int> m_removalQueue;
    // Scratch of the draw pass, kept so a frame allocates nothing: the objects, their z
    // as sortable keys, and the second half of each for the sort to move them into.
    std::vector<Obj*> m_renderOrder;
    std::vector<uint32_t> m_drawKeys;
    std::vector<Obj*> m_sortedOrder;
    std::vector<uint32_t> m_sortedKeys;
    bool m_updating = false; // removals asked for during the update pass wait for its end
    bool m_removalsDeferred = false;
};
