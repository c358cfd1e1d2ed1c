#include "app/first_show.h"

#include <utility>

void CreateOnFirstShow(wxBookCtrlBase& book, wxWindow& page, std::function<void()> create) {
    book.Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [&book, &page, create = std::move(create)](wxBookCtrlEvent& event) mutable {
        if (create && book.GetCurrentPage() == &page) std::exchange(create, nullptr)();
        event.Skip();
    });
}
