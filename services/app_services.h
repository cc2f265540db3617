// The service object of one command run: the command's handle on the host application and its
// object model.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/dispatch.h"
#include "platform/objectmodel.h"
#include "platform/rad2d.h"
#include "services/module_lock.h"
#include "services/recovery.h"

namespace orvex {

inline constexpr std::string_view kAppServicesClsid = "{2BD44F55-DA3D-4C36-88AF-DC1B460211B8}";
inline constexpr std::string_view kAppServicesIid = "{1478D3A0-0551-49C9-A54F-2CC44559C63F}";

class AppServices : public platform::Object {
  public:
    AppServices() = default;
    ~AppServices() override;

    rad2d::Application App() const { return m_app; }
    std::shared_ptr<qv::IQVApp> QVApp() const { return m_qvApp; }
    rad2d::GeometryServices GeometryServices();
    rad2d::DynamicsDisplay DynamicsDisplay();
    // Takes the command's applications; what a failure kept it from taking stays none. Answers
    // Failed when a host call failed (reported), so that its caller can make it again.
    Outcome Initialize(const platform::ObjectPtr& CmdApp);
    void LockEventHandler();
    void UnlockEventHandler();
    void CalculateOn();
    std::shared_ptr<qv::IQVTransaction> NewQVTransaction();
    platform::ObjectPtr NewProxyFromObject(const platform::ObjectPtr& RADObject);
    bool ActiveDocIsReadOnly();
    bool ActiveDocHasCompareDoc();
    double GetLocateTolerance();
    void SnapToGrid(double& dXPos, double& dYPos);

    // Late-bound access to the public interface, by name and DISPID, as outside code calls it.
    platform::Variant Invoke(const platform::Member& member, platform::CallKind kind,
                             platform::Args& args) override;
    std::string DescribeSelf() const override { return "AppServices"; }

  private:
    std::shared_ptr<qv::IQVServerControl> ServerControl() const;

    rad2d::Application m_app;
    std::shared_ptr<qv::IQVApp> m_qvApp;
    rad2d::GeometryServices m_geometryServices;
    rad2d::DynamicsDisplay m_dynamicsDisplay;
    int32_t m_lLockCount = 0;
    bool m_bPrevEventState = false;
    // Whether the outermost lock did switch the event handler and so holds a state to restore.
    bool m_bPrevEventSaved = false;
    ModuleLock m_moduleLock;
};

}  // namespace orvex
