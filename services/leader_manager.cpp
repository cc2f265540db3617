/*
 * Creates, finds, walks and removes the leader lines of one bound smart label, and picks the
 * objects that label watches for them. The only state kept between calls is the label and the
 * position of the NextLeader walk, so Initialise has to come before the other calls. Creation
 * takes the longest path: line string, width, choice of a watch, then attachment to the label.
 * Bodies run through Noted end at their first failure, which is reported there, and the method
 * then answers what its result held so far, often an empty object or false. GetId, IsLeader and
 * DeleteAllLeaders instead let a host failure out to their caller.
 */
#include "services/leader_manager.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "platform/controls.h"
#include "services/procedure.h"

namespace orvex {

using platform::ObjectPtr;
using platform::SameObject;

namespace {

// Drawing-object types the watch choice accepts among a target's members, in test order.
constexpr std::array<int32_t, 13> kWatchableTypes = {
    -1654322688, -1803336960, -1876241792, 928044128,  -566911424, -1555480560, 760091584,
    -126503776,  -1728529392, 910407728,   1906059870, 1532309040, -773244111};

// Geometry types whose nearest point is read from the curve parameter, in test order.
constexpr std::array<int32_t, 8> kParametricGeometryTypes = {-1277595685, 384280999, -1239177342,
                                                             -1801785327, 384280993, -108649046,
                                                             -1056322319, 384280996};

constexpr int32_t kTypePointGeometry = -1728529392;
// Starting value for the best distance in NearestPrimitiveInTarget. The comparison there is
// strict, so a member exactly 1000000 away is not taken.
constexpr double kFarAway = 1000000;

// A member's body: a failure is reported under the procedure text and noted in the records open
// now (see COutcomes).
template <class Body>
bool Noted(std::string_view procedure, Body&& body) {
    // True only when the body ran to its end. Callers declare their result outside the body, so it
    // keeps its default, or what was found so far, when the body is cut short.
    return Attempt(procedure, Help::None, std::forward<Body>(body)) == Outcome::Made;
}

template <size_t N>
bool OneOf(const std::array<int32_t, N>& types, int32_t type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The types at which TargetCollection stops climbing.
bool IsTarget(int32_t type) {
    return type == rad2d::kTypeSymbol || type == rad2d::kTypeConnector ||
           type == rad2d::kTypeSmartLabel;
}

}  // namespace

void CLeaderManager::Initialise(const ObjectPtr& oSmartLabel) {
    m_oSmartLabel = rad2d::SmartLabel(oSmartLabel);
    // NextLeader steps before it reads, so from 1 it would answer leader 2. A walk that has to
    // begin at leader 1 calls ResetIterator first, which sets 0.
    m_lIterator = 1;
}

void CLeaderManager::Terminate() {
    m_oSmartLabel = {};
    m_lIterator = 1;
}

// The line string is held outside the body so that the clean-up below can still reach it, while
// the result is filled as the last step, so a failure on the way answers none. The helpers called
// here report their own failures and return, so a watch that could not be added does not by itself
// undo the leader.
rad2d::LineString2d CLeaderManager::CreateLeaderByGeometry(
    const rad2d::LineStringGeometry2d& oLinestringGeom, double dWidth) {
    rad2d::LineString2d leader;
    rad2d::LineString2d result;
    const bool created = Noted("CLeaderManager::CreateLeaderByGeometry", [&] {
        leader = Sheet().LineStrings2d().AddByGeometry(oLinestringGeom);
        if (dWidth > 0) {
            leader.Style().Width(dWidth);
        }
        // Must come before AddLeaderLine, because the test counts the leaders without the new one.
        // With 1 leader and 1 watch a second watch is added, and the attachment then makes it 2
        // and 2.
        if (NeedAdditionalWatch()) {
            ObjectPtr target = TargetCollection(m_oSmartLabel.GetWatch(1));
            double x1 = 0.0;
            double y1 = 0.0;
            double x2 = 0.0;
            double y2 = 0.0;
            oLinestringGeom.GetEndPoints(x1, y1, x2, y2);
            double nearestX = 0.0;
            double nearestY = 0.0;
            // The second end point of the geometry decides which member is preferred for the
            // watch. The nearest point itself is not used here, only the member.
            const ObjectPtr primitive =
                NearestPrimitiveInTarget(target, x2, y2, nearestX, nearestY);
            AddUniqueWatch(target, primitive);
        }
        m_oSmartLabel.AddLeaderLine(leader.Get());
        leader.Key(m_oSmartLabel.Key());
        result = leader;
    });
    if (!created && leader) {
        // The half-made leader goes: a removal that fails is reported and made once more at once.
        AttemptTwice("CLeaderManager::CreateLeaderByGeometry", Help::None,
                     [&] { leader.Delete(); });
    }
    return result;
}

bool CLeaderManager::IsLeader(const ObjectPtr& oGraphic) {
    return GetId(oGraphic) != -1;
}

// Compares the object with leader 1, 2 and so on until one is the same, so the cost grows with the
// number of leaders. The answer is a position in the label's present list and should be asked
// again after leaders are removed.
int32_t CLeaderManager::GetId(const ObjectPtr& oGraphic) {
    // The walk ends where the data answers there is no further leader, as it does past the
    // last one; a host call's failure passes on to the caller.
    int32_t id = -1;
    QuietForData([&] {
        for (int32_t index = 1;; ++index) {
            const ObjectPtr leader = m_oSmartLabel.LeaderLine(index);
            if (!leader) {
                return;
            }
            if (SameObject(leader, oGraphic)) {
                id = index;
                return;
            }
        }
    });
    return id;
}

rad2d::LineString2d CLeaderManager::GetLeader(int32_t lID) {
    rad2d::LineString2d leader;
    // The identifier is part of the reported text, as in "CLeaderManager::GetLeader(3) ". The
    // temporary string lives until the whole call has ended, so the text stays valid while the
    // body runs.
    Noted("CLeaderManager::GetLeader(" + std::to_string(lID) + ") ",
          [&] { leader = rad2d::LineString2d(m_oSmartLabel.LeaderLine(lID)); });
    return leader;
}

rad2d::LineString2d CLeaderManager::NextLeader() {
    rad2d::LineString2d leader;
    Noted("CLeaderManager::NextLeader", [&] {
        // The position moves even when no leader follows. With 2 leaders, a walk from 0 answers
        // leaders 1 and 2, then none with the position at 3. An empty answer can also mean a
        // reported failure.
        ++m_lIterator;
        if (m_lIterator <= m_oSmartLabel.LeaderLineCount()) {
            leader = rad2d::LineString2d(m_oSmartLabel.LeaderLine(m_lIterator));
        }
    });
    return leader;
}

void CLeaderManager::DeleteLeader(const ObjectPtr& oLeader) {
    Noted("CLeaderManager::DeleteLeader", [&] {
        const int32_t id = GetId(oLeader);
        // An object that is not a leader of this label is left alone, without a report.
        if (id != -1) {
            m_oSmartLabel.RemoveLeaderLine(id);
        }
    });
}

void CLeaderManager::DeleteAllLeaders() {
    // Stops where the data answers; the leaders removed so far stay removed. A host call's
    // failure passes on to the caller.
    QuietForData([&] {
        // Runs from the last leader down, so a removal cannot shift the identifiers still to be
        // removed: with 3 leaders the order is 3, 2, 1.
        for (int32_t index = m_oSmartLabel.LeaderLineCount(); index >= 1; --index) {
            m_oSmartLabel.RemoveLeaderLine(index);
        }
    });
}

void CLeaderManager::SetLayer(const ObjectPtr& oLayer) {
    // Every step that fails is reported and the next one is still made.
    constexpr std::string_view procedure = "CLeaderManager::SetLayer";
    std::string layer;
    Noted(procedure, [&] {
        layer = platform::Dispatch(oLayer).GetProperty(platform::Member{"", 0}).ToText();
    });
    // This uses the manager's one iterator, so a walk the caller had under way loses its place.
    // After a full pass over 3 leaders the position is 4.
    ResetIterator();
    for (rad2d::LineString2d leader = NextLeader(); leader; leader = NextLeader()) {
        Noted(procedure, [&] { leader.Layer(layer); });
    }
}

// Measures each member against the input point and keeps the closest so far. The search result
// lives outside the body, so when a host failure ends the search early, the best member found up
// to then is still answered.
ObjectPtr CLeaderManager::NearestPrimitiveInTarget(const ObjectPtr& oTargetCollection, double inX,
                                                   double inY, double& outX, double& outY) {
    outX = inX;
    outY = inY;
    ObjectPtr nearest;
    Noted("NearestPrimitiveInTarget", [&] {
        double best = kFarAway;
        const rad2d::Collection members = rad2d::DrawingObject(oTargetCollection)
                                              .GetProperty(platform::Member{"DrawingObjects"})
                                              .ToObject();
        const int32_t count = members.Count();
        for (int32_t index = 1; index <= count; ++index) {
            // A member whose geometry the data lets not be read or measured is passed over; a
            // host call's failure ends the search and is reported.
            QuietForData([&] {
                const ObjectPtr member = members.Item(index);
                const rad2d::Geometry2d geometry(rad2d::DrawingObject(member).GetGeometry());
                if (!geometry) {
                    return;
                }
                double param = 0.0;
                const double distance = geometry.MinDistanceFromPoint(inX, inY, param);
                // Strictly nearer, so among equals the earlier member wins: distances 5, 3, 3
                // choose the second member.
                if (distance < best) {
                    const int32_t type = geometry.Type();
                    if (type == kTypePointGeometry) {
                        outX = geometry.X();
                        outY = geometry.Y();
                    } else if (OneOf(kParametricGeometryTypes, type)) {
                        geometry.GetPointFromParameter(param, outX, outY);
                    }
                    // Member and distance change together, and only after the point was read. If
                    // the data refuses that read, the earlier choice still stands as the one to
                    // beat.
                    nearest = member;
                    best = distance;
                }
            });
        }
    });
    return nearest;
}

rad2d::Application CLeaderManager::Application() {
    rad2d::Application application;
    Noted("CLeaderManager::Application", [&] {
        application = rad2d::Application(
            platform::HostApplication(m_oSmartLabel.Application()).RADApplication());
    });
    return application;
}

rad2d::Document CLeaderManager::Document() {
    rad2d::Document document;
    Noted("CLeaderManager::Document", [&] { document = m_oSmartLabel.Document(); });
    return document;
}

rad2d::Sheet CLeaderManager::Sheet() {
    rad2d::Sheet sheet;
    Noted("CLeaderManager::Sheet", [&] { sheet = m_oSmartLabel.Sheet(); });
    return sheet;
}

// Answers false after a reported failure, so no watch is added then. For example, 1 leader with 2
// watches needs none, while 2 leaders with 2 watches need one more.
bool CLeaderManager::NeedAdditionalWatch() {
    bool need = false;
    Noted("CLeaderManager::NeedAdditionalWatch", [&] {
        const int32_t leaders = m_oSmartLabel.LeaderLineCount();
        const int32_t watches = m_oSmartLabel.WatchCount();
        need = leaders >= watches;
    });
    return need;
}

// Tries three candidates in order: the given primitive, the target as a whole, then the first
// unwatched member of an accepted type. The answer is set only once AddWatch has succeeded, and is
// empty when no candidate is left.
ObjectPtr CLeaderManager::AddUniqueWatch(ObjectPtr& target, const ObjectPtr& primitive) {
    ObjectPtr watched;
    Noted("CLeaderManager::AddUniqueWatch", [&] {
        if (!target) {
            // The target is passed by reference, so the container looked up here also reaches the
            // caller.
            target = TargetCollection(m_oSmartLabel.GetWatch(1));
        }
        ObjectPtr found;
        // The membership test keeps out a primitive that belongs to some other container. An empty
        // primitive fails the first test and costs no host calls.
        if (primitive && IsAMemberOf(target, primitive) && !IsAWatchedObject(primitive)) {
            found = primitive;
        } else if (!target || !IsAWatchedObject(target)) {
            // A missing target counts as not watched: there is nothing to watch and nothing
            // further to look up.
            found = target;
        } else {
            const rad2d::Collection members = rad2d::DrawingObject(target)
                                                  .GetProperty(platform::Member{"DrawingObjects"})
                                                  .ToObject();
            const int32_t count = members.Count();
            for (int32_t index = 1; index <= count && !found; ++index) {
                const ObjectPtr member = members.Item(index);
                // The type is tested first because IsAWatchedObject walks the label's whole watch
                // list through host calls.
                if (OneOf(kWatchableTypes, rad2d::DrawingObject(member).Type()) &&
                    !IsAWatchedObject(member)) {
                    found = member;
                }
            }
        }
        if (found) {
            m_oSmartLabel.AddWatch(found);
            watched = found;
        }
    });
    return watched;
}

// The object itself is tested before its parents, so a symbol passed in is its own target, and a
// line directly inside a symbol gives that symbol after one step.
ObjectPtr CLeaderManager::TargetCollection(const ObjectPtr& object) {
    ObjectPtr target;
    Noted("CLeaderManager::TargetCollection", [&] {
        // Up the Parent chain to the symbol, connector or smart label that holds the object. A
        // chain that comes back to an object already passed ends as one without a top does.
        std::unordered_set<const platform::Object*> passed;
        ObjectPtr current = object;
        while (true) {
            // Without this check a chain such as A, B, A would never end. The raise leaves the
            // body, is reported by Noted, and the answer stays empty.
            if (current && !passed.insert(current.get()).second) {
                platform::Raise(platform::err::kInvalidCall,
                                "The parent chain comes back to an object already passed");
            }
            const rad2d::DrawingObject drawing(current);
            if (IsTarget(drawing.Type())) {
                target = current;
                return;
            }
            current = drawing.Parent();
        }
    });
    return target;
}

// Compares by SameObject and stops at the first match; false is also the answer after a reported
// failure.
bool CLeaderManager::IsAWatchedObject(const ObjectPtr& object) {
    bool watched = false;
    Noted("CLeaderManager::IsAWatchedObject", [&] {
        const int32_t count = m_oSmartLabel.WatchCount();
        for (int32_t index = 1; index <= count && !watched; ++index) {
            watched = SameObject(m_oSmartLabel.GetWatch(index), object);
        }
    });
    return watched;
}

// Looks only at the items the collection itself lists and does not descend into them.
bool CLeaderManager::IsAMemberOf(const ObjectPtr& collection, const ObjectPtr& object) {
    bool member = false;
    Noted("CLeaderManager::IsAMemberOf", [&] {
        const rad2d::Collection members = rad2d::DrawingObject(collection)
                                              .GetProperty(platform::Member{"DrawingObjects"})
                                              .ToObject();
        const int32_t count = members.Count();
        for (int32_t index = 1; index <= count && !member; ++index) {
            member = SameObject(members.Item(index), object);
        }
    });
    return member;
}

// Joins with a point, so "Sheet" gives "CLeaderManager.Sheet", unlike the reported procedure texts
// above, which use two colons.
std::string CLeaderManager::QualifiedName(const std::string& text) const {
    return "CLeaderManager." + text;
}

rad2d::LineString2d CLeaderManager::AsLineString(const ObjectPtr& object) const {
    return rad2d::LineString2d(object);
}

void CLeaderManager::ZeroCoordinates(double& x, double& y) const noexcept {
    x = 0.0;
    y = 0.0;
}

}  // namespace orvex
