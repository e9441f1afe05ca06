#include "app/web/web_store.h"

#include <emscripten.h>

#include "engine/store/settings_store.h"

namespace ss::app {

namespace {
// web_store.js coalesces flushes that come while one is under way.
EM_JS(void, FlushStoreFolder, (), { Module.steelstrideFlushStore(); });
}  // namespace

void FlushAfterEachSave(SettingsStore& store) {
    store.SetOnSaved([] { FlushStoreFolder(); });
}

}  // namespace ss::app
