#include "app/web/web_store.h"

#include <emscripten.h>

#include "engine/store/settings_store.h"

namespace ss::app {

namespace {
// web_store.js coalesces flushes that come while one is under way.
EM_JS(void, FlushTheFolder, (), { Module.steelstrideFlushStore(); });
}  // namespace

void FlushStoreFolder() {
    FlushTheFolder();
}

void FlushAfterEachSave(SettingsStore& store) {
    store.SetOnSaved([] { FlushTheFolder(); });
}

}  // namespace ss::app
