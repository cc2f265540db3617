/*
 * Records what a command draws as plain data and turns that record into one line of text. The
 * member handlers append to three vectors or empty them, and Describe reads them in a fixed order:
 * handles, geometries, pictures, then the private and shown marks. Geometries and pictures are
 * turned into text on arrival, so a later change to the drawn object does not alter the record.
 * Adding after Display leaves the shown mark on until the next Clear.
 */
#include "host/dynamics_display.h"

#include <cstddef>

namespace host {

// DynamicsDisplay

const MemberTable& DynamicsDisplay::Members() const {
    static const MemberTable table =
        MembersOf<DynamicsDisplay>("DynamicsDisplay")
            .Method("Clear", 0,
                    [](DynamicsDisplay& self, Args&) {
                        // Clear drops the contents and the shown mark but leaves displays_ and
                        // private_ alone, so the display count runs on across clears and a private
                        // display stays private.
                        self.handles_.clear();
                        self.geometries_.clear();
                        self.pictures_.clear();
                        self.shown_ = false;
                        ++self.clears_;
                        return Variant();
                    })
            // (x, y, kind).
            .Method("AddHandle", 3,
                    [](DynamicsDisplay& self, Args& args) {
                        // The call passes x, y, kind while the struct starts with kind: arguments
                        // 10, 20, 7 are kept as kind 7 at (10, 20). Conversions run before
                        // push_back, so one that raises adds nothing.
                        self.handles_.push_back(
                            DisplayedHandle{args[2].ToI4(), Point{args[0].ToR8(), args[1].ToR8()}});
                        return Variant();
                    })
            .Method("Display", 0,
                    [](DynamicsDisplay& self, Args&) {
                        self.shown_ = true;
                        ++self.displays_;
                        return Variant();
                    })
            // (geometry, colour, a, b).
            .Method("AddGeometry", 4,
                    [](DynamicsDisplay& self, Args& args) {
                        self.geometries_.push_back(
                            DisplayedGeometry{DescribeGeometry(args[0].ToObject()),
                                              {args[1].ToR8(), args[2].ToR8(), args[3].ToR8()}});
                        return Variant();
                    })
            // (x, y, picture, a, b, colour); omitted arguments come as Empty.
            .Method("AddPicture", 6,
                    [](DynamicsDisplay& self, Args& args) {
                        // The last four arguments are kept as their descriptions, so an omitted
                        // one needs no case of its own.
                        self.pictures_.push_back(DisplayedPicture{
                            Point{args[0].ToR8(), args[1].ToR8()},
                            args[2].Describe(),
                            {args[3].Describe(), args[4].Describe(), args[5].Describe()}});
                        return Variant();
                    })
            .Build();
    return table;
}

std::string DynamicsDisplay::Describe() const {
    // Gives "no handles" for 0, "1 handle" for 1 and "3 handles" for 3. Handles are counted even
    // when there are none, so an empty display that is neither private nor shown reads just "no
    // handles".
    const auto count = [](size_t n, const char* one, const char* many) {
        return n == 0 ? std::string("no ") + many : std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // Going through Variant gives the short form of a number; std::to_string would write 11.5 as
    // 11.500000.
    const auto number = [](double value) { return Variant(value).Describe(); };
    std::string text = count(handles_.size(), "handle", "handles");
    for (size_t index = 0; index < handles_.size(); ++index) {
        const DisplayedHandle& handle = handles_[index];
        // The first entry follows a colon and later ones a semicolon, so two handles read "2
        // handles: 7 (10, 20); 3 (11.5, 10)".
        text += (index == 0 ? ": " : "; ") + std::to_string(handle.kind) + " (" +
                number(handle.at.x) + ", " + number(handle.at.y) + ")";
    }
    // Unlike handles, geometries and pictures are left out altogether when there are none.
    if (!geometries_.empty()) {
        text += ", " + count(geometries_.size(), "geometry", "geometries");
        for (size_t index = 0; index < geometries_.size(); ++index) {
            const DisplayedGeometry& geometry = geometries_[index];
            text += (index == 0 ? ": " : "; ") + geometry.geometry + " [" +
                    number(geometry.numbers[0]) + ", " + number(geometry.numbers[1]) + ", " +
                    number(geometry.numbers[2]) + "]";
        }
    }
    if (!pictures_.empty()) {
        text += ", " + count(pictures_.size(), "picture", "pictures");
        for (size_t index = 0; index < pictures_.size(); ++index) {
            const DisplayedPicture& picture = pictures_[index];
            text += (index == 0 ? ": " : "; ") + picture.picture + " (" + number(picture.at.x) +
                    ", " + number(picture.at.y) + ") [" + picture.arguments[0] + ", " +
                    picture.arguments[1] + ", " + picture.arguments[2] + "]";
        }
    }
    if (private_) {
        text += ", private";
    }
    if (shown_) {
        text += ", shown";
    }
    return text;
}

}  // namespace host
