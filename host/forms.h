// The controls of a form as a collection ("Controls": Count, Item(i) from 1), for the code that
// sets a character set on every control. A control ("FormControl") has a Font ("Font", with a
// 16-bit Charset), or no Font member at all (438), or a Font that refuses a new Charset.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/drawing_object.h"
#include "host/host_object.h"

namespace host {

struct FormControlSpec {
    std::string name{};
    bool hasFont = true;
    bool refusesCharset = false;  // a put of Charset fails with refusal, the charset stays
    int16_t charset = 0;          // the Charset it starts with
    platform::Error refusal =
        platform::Error(platform::err::kInvalidPropertyValue, "Invalid property value");
};

class ControlFont final : public HostObject {
  public:
    ControlFont(std::shared_ptr<CallJournal> journal, int16_t charset, bool refuses,
                platform::Error refusal)
        : HostObject(std::move(journal)),
          charset_(charset),
          refuses_(refuses),
          refusal_(std::move(refusal)) {}
    const MemberTable& Members() const override;

    int16_t Charset() const noexcept { return charset_; }
    // The values a Charset put stored, in order.
    const std::vector<int16_t>& CharsetHistory() const noexcept { return history_; }

  private:
    int16_t charset_ = 0;
    bool refuses_ = false;
    platform::Error refusal_;
    std::vector<int16_t> history_;
};

class FormControl final : public HostObject {
  public:
    FormControl(std::shared_ptr<CallJournal> journal, const FormControlSpec& spec);
    const MemberTable& Members() const override;

    // None for a control without a font.
    const std::shared_ptr<ControlFont>& Font() const noexcept { return font_; }
    std::optional<int16_t> Charset() const;

  private:
    std::shared_ptr<ControlFont> font_;
};

class FormControls final : public ObjectList {
  public:
    using ObjectList::ObjectList;
    const MemberTable& Members() const override;

    // The control at a 1-based position; std::out_of_range past the ends.
    std::shared_ptr<FormControl> ControlAt(size_t position) const;
    // Each control's Charset in order, none for those without a font.
    std::vector<std::optional<int16_t>> Charsets() const;
};

}  // namespace host
