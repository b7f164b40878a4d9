/*
 * Loads a named module, asks its CreateInterface export for the given interface, and shows a
 * message naming the step that failed.
 */
#include "dawnsigil/service_binding.h"

#include "dawnsigil/message.h"
#include "interfaces/binding.h"
#include "platform/cp932_literal.h"

using namespace platform::literals;

namespace dawnsigil {

IInterface* bind_service(const char* module_name, const GUID& iid) {
    const interfaces::Binding binding = interfaces::bind_from_module(module_name, "CreateInterface", iid);
    switch (binding.step) {
        case interfaces::BindStep::kBound: break;
        case interfaces::BindStep::kModuleMissing:
            show_message("ＤＬＬ【 %s 】の読み込みに失敗しました"_cp932, module_name);
            break;
        case interfaces::BindStep::kFactoryMissing: show_message("%s", "CreateInterfaceの取得に失敗しました"_cp932); break;
        case interfaces::BindStep::kNoAnswer: show_message("%s", "CreateInterfaceに失敗しました"_cp932); break;
    }
    // The binding's object is returned as it is; callers such as Logo::init test it for null.
    return binding.object;
}

}  // namespace dawnsigil
