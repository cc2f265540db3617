// The lookups the state factory chooses from answer nothing at all when a host call failed, so
// that a failed read is not taken for an empty selection; what the data answers (an object
// without the member or the interface asked for) is an answer like any other. Their reports
// stay.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "services/document_services.h"
#include "services/selection_services.h"
#include "tests/command_fixture.h"

namespace orvex {
namespace {

using testing::CommandFixture;

class SelectionLookupTest : public CommandFixture {
  public:
    SelectionLookupTest() { world.SetSelection({Object("Pump"), Object("Valve")}); }

    // An object as the journal shows it, none as "none", no answer as "failed".
    static std::string Describe(const platform::ObjectPtr& object) {
        return object ? object->DescribeSelf() : "none";
    }
    template <class T>
    static std::string Describe(const std::optional<T>& answer) {
        if (!answer) {
            return "failed";
        }
        if constexpr (std::is_same_v<T, int32_t>) {
            return std::to_string(*answer);
        } else {
            return Describe(platform::AsObject(*answer));
        }
    }

    using CommandFixture::Object;
    std::shared_ptr<AppServices> services = NewServices();
};

struct LookupCase {
    const char* name;
    const char* failing;
    size_t nth;
    // Makes the lookup and describes its answer.
    std::string (*lookup)(const SelectionLookupTest&);
    std::string clean;    // the answer without a fault
    std::string faulted;  // the answer after the fault: "failed" for a host call's failure
    std::vector<std::string> reports;
    // The error the failing call raises: by default a failure of the host; an answer of the
    // host about its data otherwise.
    platform::Error error = platform::Error(platform::err::kAutomationError, "", "Host");
};

void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectionLookupTable : public SelectionLookupTest,
                             public ::testing::WithParamInterface<LookupCase> {
  public:
    // The lookups, as the table names them.
    static std::string Document(const SelectionLookupTest& t) {
        const auto document = DocumentServices::ActiveDocument(t.services);
        return document ? Describe(document->Get()) : "failed";
    }
    static std::string DocumentProxy(const SelectionLookupTest& t) {
        return Describe(DocumentServices::ActiveDocumentProxy(t.services));
    }
    static std::string Count(const SelectionLookupTest& t) {
        return Describe(CurrentSelectionServices::ActiveSelectCount(t.services));
    }
    static std::string First(const SelectionLookupTest& t) {
        return Describe(CurrentSelectionServices::ActiveSelectionFirstElement(t.services));
    }
    static std::string ForPump(const SelectionLookupTest& t) {
        return Describe(
            CurrentSelectionServices::NewStateForSelectedObject(t.services, t.Object("Pump")));
    }
    static std::string ForBadge(const SelectionLookupTest& t) {
        return Describe(
            CurrentSelectionServices::NewStateForSelectedObject(t.services, t.Object("Badge")));
    }
    static std::string BadgeSymbol(const SelectionLookupTest& t) {
        return Describe(
            CurrentSelectionServices::SymbolFromSmartLabel(t.services, t.Object("Badge")));
    }
    static std::string BadgeProxy(const SelectionLookupTest& t) {
        return Describe(DocumentServices::GetProxy(t.services, t.Object("Badge")));
    }
};

// Without a fault the lookup answers; one failing host call leaves it without an answer, and the
// host's answer about its data is an answer. The reports are the lookup's own either way.
TEST_P(SelectionLookupTable, AFailureLeavesNoAnswerAndTheDataAnAnswer) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(c.lookup(*this), c.clean);
    EXPECT_TRUE(world.Reports().empty());

    world.FailMember(c.failing, c.nth, c.error);
    EXPECT_EQ(c.lookup(*this), c.faulted);
    EXPECT_EQ(ReportList(), c.reports);
}

using T = SelectionLookupTable;

INSTANTIATE_TEST_SUITE_P(
    Lookups, SelectionLookupTable,
    ::testing::Values(
        LookupCase{"ActiveDocument",
                   "Application.ActiveDocument",
                   1,
                   &T::Document,
                   "Document Plant",
                   "failed",
                   {"440 ActiveDocument"}},
        // The proxy's ActiveDocument reports its own failure, which is the proxy's.
        LookupCase{"ProxyOfAFailedActiveDocument",
                   "Application.ActiveDocument",
                   1,
                   &T::DocumentProxy,
                   "DocumentProxy 101",
                   "failed",
                   {"440 ActiveDocument"}},
        LookupCase{"DocumentProxy",
                   "IQVProxyFactory.NewProxyFromObject",
                   1,
                   &T::DocumentProxy,
                   "DocumentProxy 101",
                   "failed",
                   {"440 ActiveDocument"}},
        // A document proxy that is no object-model document is none.
        LookupCase{"DocumentProxyOfNoDocumentInterface",
                   "IQVProxyFactory.NewProxyFromObject",
                   1,
                   &T::DocumentProxy,
                   "DocumentProxy 101",
                   "none",
                   {"13 ActiveDocument"},
                   platform::Error(platform::err::kTypeMismatch, "", "Host")},
        LookupCase{"SelectCount",
                   "SelectSet.Count",
                   1,
                   &T::Count,
                   "2",
                   "failed",
                   {"440 ActiveSelectCount"}},
        LookupCase{"FirstElement",
                   "SelectSet.Item",
                   1,
                   &T::First,
                   "Symbol2d Pump",
                   "failed",
                   {"440 ActiveSelectionFirstElement"}},
        LookupCase{"StateObjectOfASymbol",
                   "Symbol2d.Type",
                   1,
                   &T::ForPump,
                   "Symbol2d Pump",
                   "failed",
                   {"440 NewStateForSelectedObject"}},
        // An object without a type is nothing to modify.
        LookupCase{"StateObjectOfAnObjectWithoutAType",
                   "Symbol2d.Type",
                   1,
                   &T::ForPump,
                   "Symbol2d Pump",
                   "none",
                   {"438 NewStateForSelectedObject"},
                   platform::Error(platform::err::kNotSupported, "", "Host")},
        // The label has no proxy: its symbol is looked up, and that lookup's failure counts.
        LookupCase{"StateObjectOfALabelsSymbol",
                   "SmartLabel.DrawingObjects",
                   1,
                   &T::ForBadge,
                   "Symbol2d Gauge",
                   "failed",
                   {"440 SymbolFromSmartLabel"}},
        LookupCase{"SymbolOfALabel",
                   "SmartLabel.DrawingObjects",
                   1,
                   &T::BadgeSymbol,
                   "Symbol2d Gauge",
                   "failed",
                   {"440 SymbolFromSmartLabel"}},
        // The second NewProxyFromObject asks about the label's symbol.
        LookupCase{"ProxyOfALabelsSymbol",
                   "IQVProxyFactory.NewProxyFromObject",
                   2,
                   &T::BadgeProxy,
                   "Proxy 902",
                   "failed",
                   {"440 ucModify::GetProxy"}},
        // A proxy that is no object-model object, or a type the label does not have, is none.
        LookupCase{"ProxyThatIsNoObjectModelObject",
                   "IQVProxyFactory.NewProxyFromObject",
                   2,
                   &T::BadgeProxy,
                   "Proxy 902",
                   "none",
                   {"13 ucModify::GetProxy"},
                   platform::Error(platform::err::kTypeMismatch, "", "Host")},
        LookupCase{"ProxyOfALabelWithoutAType",
                   "SmartLabel.Type",
                   1,
                   &T::BadgeProxy,
                   "Proxy 902",
                   "none",
                   {"438 ucModify::GetProxy"},
                   platform::Error(platform::err::kNotSupported, "", "Host")},
        // Without its symbol the label's proxy is not looked up.
        LookupCase{"ProxyOfALabelWhoseSymbolFailed",
                   "SmartLabel.DrawingObjects",
                   1,
                   &T::BadgeProxy,
                   "Proxy 902",
                   "failed",
                   {"440 SymbolFromSmartLabel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Asked about no object (a label that holds no symbol), GetProxy reports what the data answers:
// no proxy, and no failure.
TEST_F(SelectionLookupTest, AProxyLookupOfNoObjectAnswersNone) {
    const auto empty =
        world.AddSmartLabel(scene.windows.at("W1")->ShownSheet(), "Empty", host::LabelOptions{});
    for (const platform::ObjectPtr& object : {platform::ObjectPtr(), platform::ObjectPtr(empty)}) {
        world.ClearReports();
        EXPECT_EQ(Describe(DocumentServices::GetProxy(services, object)), "none");
        EXPECT_EQ(ReportList(), std::vector<std::string>{"91 ucModify::GetProxy"});
    }
}

}  // namespace
}  // namespace orvex
