/* An exchange library that stops after its first two entry points, for the binding's tests. */
#include <stdint.h>

__attribute__((visibility("default"))) int32_t InitLibrary(uint32_t w, const char* u, const char* l, const char* p,
                                                           uint8_t s, const char* lp, uint8_t lan, const char* d,
                                                           const char* pa, int32_t pp, const char* pu, const char* pw) {
  (void)w, (void)u, (void)l, (void)p, (void)s, (void)lp, (void)lan, (void)d, (void)pa, (void)pp, (void)pu, (void)pw;
  return 1;
}

__attribute__((visibility("default"))) void DestroyLibrary(int32_t session) { (void)session; }
