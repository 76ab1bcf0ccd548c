// A test-only in-process COM server for CLSID_MMDeviceEnumerator, never shipped. Registered in a
// Wine prefix of the tests' own in place of Wine's audio devices, it hands jackreport.exe the test
// doubles of the audio interfaces, so the shipped program's whole run, through Wine's real class
// activation, lists jacks.
//
// JACKREPORT_TEST_MACHINE chooses the device: "several" jacks, "none", or "failing" (the second
// jack's description cannot be read). Each time COM asks whether the server can be unloaded
// (CoUninitialize does), it appends to the file JACKREPORT_TEST_SERVER_REPORT names "released"
// when every reference it handed out has been given back, or "held" with what is still held.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fake_audio.h"
#include "interface_defaults.h"
#include "platform.h"

namespace {

// The one device and enumerator of the process; their counts tell what is still held.
struct TestMachine {
  FakeAudioDevice device;
  FakeEnumerator enumerator;

  TestMachine() {
    enumerator.endpoint = &device.endpoint;
    const char* const machine = std::getenv("JACKREPORT_TEST_MACHINE");
    const std::string name = machine != nullptr ? machine : "";
    if (name == "several" || name == "failing") {
      device.jackDescription.jacks = {
          Jack(eGeoLocRear, eConnType3Point5mm, 0x00FF00, 0x3),
          Jack(eGeoLocRear, eConnType3Point5mm, 0xFFA500, 0xC),
          Jack(eGeoLocFront, eConnType3Point5mm, 0x000000, 0x3),
      };
    }
    if (name == "failing") device.jackDescription.failingIndex = 1;
  }

  std::string Held() const {
    std::string held;
    const auto note = [&held](const char* what, ULONG references) {
      if (references != 0) held += std::string(" ") + what + "=" + std::to_string(references);
    };
    note("enumerator", enumerator.references());
    note("endpoint", device.endpoint.references());
    note("topology", device.topology.references());
    note("endpoint-connector", device.endpointConnector.references());
    note("adapter-connector", device.adapterConnector.references());
    note("part", device.adapterPart.references());
    note("jack-description", device.jackDescription.references());
    return held;
  }
};

TestMachine& Machine() {
  static TestMachine machine;
  return machine;
}

LONG factoryLocks = 0;

class ClassFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references_); }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return Machine().enumerator.QueryInterface(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    factoryLocks += lock ? 1 : -1;
    return S_OK;
  }

  LONG references() const { return references_; }

 private:
  LONG references_ = 0;
};

ClassFactory factory;

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (clsid != CLSID_MMDeviceEnumerator) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  std::string held = Machine().Held();
  if (factory.references() != 0) held += " class-factory=" + std::to_string(factory.references());
  if (factoryLocks != 0) held += " locks=" + std::to_string(factoryLocks);
  if (const char* const path = std::getenv("JACKREPORT_TEST_SERVER_REPORT")) {
    if (std::FILE* const report = std::fopen(path, "a")) {
      std::fprintf(report, "%s%s\n", held.empty() ? "released" : "held", held.c_str());
      std::fclose(report);
    }
  }
  return held.empty() ? S_OK : S_FALSE;
}
