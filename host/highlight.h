// The drawing engine's highlight set: the objects shown highlighted. Add(object) appends it
// (91 for Nothing; an object already held is not added twice), Clear() empties the set; Count
// and Item(i) from 1. Every Add and Clear is counted.
#pragma once

#include <string>

#include "host/drawing_object.h"

namespace host {

class HighlightSet final : public ObjectList {
  public:
    using ObjectList::ObjectList;
    const MemberTable& Members() const override;

    int AddCount() const noexcept { return adds_; }
    int ClearCount() const noexcept { return clears_; }
    // One line for transcripts: "Connector Pipe, LineString2d Pipe.Route", or "nothing".
    std::string Describe() const;

  private:
    int adds_ = 0;
    int clears_ = 0;
};

}  // namespace host
