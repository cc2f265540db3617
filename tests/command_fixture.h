// A world with the built-in scene, the command's library registered and a driver to play the
// host and the user: the fixture of the tests that go through the host.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/state_base.h"
#include "command/uc_modify.h"
#include "host/host.h"
#include "library/library.h"
#include "services/app_services.h"
#include "tests/test_access.h"
#include "tools/scene.h"

namespace orvex::testing {

class CommandFixture : public ::testing::Test {
  protected:
    CommandFixture() { DllRegisterServer(); }
    ~CommandFixture() override { DllUnregisterServer(); }

    platform::ObjectPtr Object(const std::string& name) const { return scene.Find(name); }

    // Services initialised on the host command's application, as the control makes them.
    std::shared_ptr<AppServices> NewServices() const {
        auto services = std::make_shared<AppServices>();
        services->Initialize(world.CommandApplication());
        return services;
    }

    std::shared_ptr<ucModify> Control() const {
        return std::dynamic_pointer_cast<ucModify>(user.Control());
    }
    StatePtr Current() const { return Control() ? Control()->CurrentState() : nullptr; }
    // The current state's class text; empty when there is none.
    std::string CurrentClass() const {
        const auto state = std::dynamic_pointer_cast<CStateBase>(Current());
        return state ? std::string(state->ClassText()) : std::string{};
    }
    bool ButtonEnabled(const std::string& name) const {
        for (const auto& view : Control()->Buttons()) {
            if (view.name == name) {
                return view.enabled;
            }
        }
        ADD_FAILURE() << "no button " << name;
        return false;
    }
    const host::MouseSettings& Mouse() const { return *user.MouseControl()->Settings(); }
    // The handles of the shown dynamics displays among those made since from, in order.
    std::vector<host::DisplayedHandle> ShownHandles(size_t from) const {
        std::vector<host::DisplayedHandle> handles;
        const auto& displays = world.DynamicsDisplays();
        for (size_t index = from; index < displays.size(); ++index) {
            if (displays[index]->Shown()) {
                const auto& shown = displays[index]->Handles();
                handles.insert(handles.end(), shown.begin(), shown.end());
            }
        }
        return handles;
    }

    // The reports' numbers and procedure texts, "999 CInitialState::MouseDown".
    std::vector<std::string> ReportList() const {
        std::vector<std::string> list;
        for (const auto& report : world.Reports()) {
            list.push_back(std::to_string(report.number) + " " + report.procedure);
        }
        return list;
    }

    host::World world;
    session::Scene scene = session::BuildScene(world);
    host::User user{world};
};

}  // namespace orvex::testing
