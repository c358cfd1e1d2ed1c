#include "controller/connect_controller.h"

#include <memory>

#include "controller/zarvo.h"

bool ConnectController(const std::string& address, const std::string& adapter) {
    currentController.reset();
    currentController = std::make_unique<Zarvo>();
    return currentController->Connect(address, adapter);
}
