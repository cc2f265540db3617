/*
 * Serves form controls, their fonts and the collection holding them to callers that reach members
 * by name. Each Members call returns a static table mapping names to functions. A put of Charset
 * ends in ControlFont, which either stores and records the value or throws, and C++ code can then
 * read the outcome through ControlAt and Charsets.
 */
#include "host/forms.h"

#include <stdexcept>

namespace host {

const MemberTable& ControlFont::Members() const {
    static const MemberTable table =
        MembersOf<ControlFont>("Font")
            .Get("Charset", [](ControlFont& self, Args&) { return Variant(self.charset_); })
            .Put("Charset",
                 [](ControlFont& self, const Variant& value) {
                     // Converted before the refusal check, so a conversion error comes ahead of
                     // refusal_. A refused put leaves both charset_ and history_ as they were.
                     const int16_t charset = value.ToI2();
                     if (self.refuses_) {
                         throw self.refusal_;
                     }
                     self.charset_ = charset;
                     self.history_.push_back(charset);
                 })
            .Build();
    return table;
}

FormControl::FormControl(std::shared_ptr<CallJournal> journal, const FormControlSpec& spec)
    : HostObject(journal, spec.name) {
    if (spec.hasFont) {
        font_ =
            std::make_shared<ControlFont>(journal, spec.charset, spec.refusesCharset, spec.refusal);
    }
}

std::optional<int16_t> FormControl::Charset() const {
    return font_ ? std::optional<int16_t>(font_->Charset()) : std::nullopt;
}

const MemberTable& FormControl::Members() const {
    static const MemberTable withoutFont =
        MembersOf<FormControl>("FormControl")
            .Get("Name", [](FormControl& self, Args&) { return Variant(self.Name()); })
            .Build();
    static const MemberTable withFont =
        MembersOf<FormControl>("FormControl", withoutFont)
            .Get("Font", [](FormControl& self, Args&) { return ObjectValue(self.font_); })
            .Build();
    // Chosen per object: a control built without a font gets the table that lacks Font, so the
    // name is not found at all rather than yielding an empty object.
    return font_ ? withFont : withoutFont;
}

const MemberTable& FormControls::Members() const {
    static const MemberTable table = ListMembers<FormControls>("Controls").Build();
    return table;
}

std::shared_ptr<FormControl> FormControls::ControlAt(size_t position) const {
    if (position < 1 || position > Items().size()) {
        throw std::out_of_range("no control at that position");
    }
    // Position 1 is index 0. The cast is unchecked, so the list must hold nothing but FormControl
    // objects.
    return std::static_pointer_cast<FormControl>(Items()[position - 1]);
}

std::vector<std::optional<int16_t>> FormControls::Charsets() const {
    std::vector<std::optional<int16_t>> charsets;
    for (size_t position = 1; position <= Items().size(); ++position) {
        charsets.push_back(ControlAt(position)->Charset());
    }
    return charsets;
}

}  // namespace host
