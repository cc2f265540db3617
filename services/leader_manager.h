// Access to one smart label's leader lines (identifiers counted from 1, -1 for none) and its
// watched objects. Nothing is copied: every question goes to the label, so the answers follow
// its current lists. Creating a leader also decides which object the label watches for it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rad2d.h"
#include "services/recovery.h"

namespace orvex {

class CLeaderManager {
  public:
    CLeaderManager() = default;
    CLeaderManager(const CLeaderManager&) = delete;
    CLeaderManager& operator=(const CLeaderManager&) = delete;

    // Binds the manager to a label (replacing any) and sets the iterator to 1.
    void Initialise(const platform::ObjectPtr& oSmartLabel);
    // Releases the label and sets the iterator to 1.
    void Terminate();
    // The managed label, or none.
    const rad2d::SmartLabel& SmartLabel() const noexcept { return m_oSmartLabel; }
    // Creates a leader of the geometry on the label's sheet, gives it the width when that is
    // above 0, adds a watch when the label watches no more objects than it has leaders, and
    // attaches it; none after a reported failure (the half-made line string deleted).
    rad2d::LineString2d CreateLeaderByGeometry(const rad2d::LineStringGeometry2d& oLinestringGeom,
                                               double dWidth);
    bool IsLeader(const platform::ObjectPtr& oGraphic);
    // The object's leader identifier, -1 when it is none.
    int32_t GetId(const platform::ObjectPtr& oGraphic);
    rad2d::LineString2d GetLeader(int32_t lID);
    // The next leader, none past the last.
    rad2d::LineString2d NextLeader();
    // The next NextLeader answers leader 1.
    void ResetIterator() noexcept { m_lIterator = 0; }
    // Where the walk of NextLeader stands: the position, from 1, of the leader it answered last.
    int32_t IteratorPosition() const noexcept { return m_lIterator; }
    void DeleteLeader(const platform::ObjectPtr& oLeader);
    void DeleteAllLeaders();
    void SetLayer(const platform::ObjectPtr& oLayer);
    // The member of the container nearest to (inX, inY), none when none is nearer than 1e6
    // model units; writes the nearest point on it.
    platform::ObjectPtr NearestPrimitiveInTarget(const platform::ObjectPtr& oTargetCollection,
                                                 double inX, double inY, double& outX,
                                                 double& outY);

  private:
    rad2d::Application Application();
    rad2d::Document Document();
    rad2d::Sheet Sheet();
    bool NeedAdditionalWatch();
    platform::ObjectPtr AddUniqueWatch(platform::ObjectPtr& target,
                                       const platform::ObjectPtr& primitive);
    platform::ObjectPtr TargetCollection(const platform::ObjectPtr& object);
    bool IsAWatchedObject(const platform::ObjectPtr& object);
    bool IsAMemberOf(const platform::ObjectPtr& collection, const platform::ObjectPtr& object);
    // Small helpers nothing calls yet: the class's name, a point and the text; the object as a
    // line string (none for none); a pair of coordinates set to zero.
    std::string QualifiedName(const std::string& text) const;
    rad2d::LineString2d AsLineString(const platform::ObjectPtr& object) const;
    void ZeroCoordinates(double& x, double& y) const noexcept;

    rad2d::SmartLabel m_oSmartLabel;
    int32_t m_lIterator = 1;
};

}  // namespace orvex
