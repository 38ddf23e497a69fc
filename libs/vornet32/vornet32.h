/* libvornet32: short datagrams shared by every process that registered the same
 * group name, on this host and on the local link (UDP multicast, TTL 1).
 *
 * Call ChecaVersao (optional), InicializaVORNet, then MandaDatagramaVORNet and
 * LeDatagramaVORNet as often as needed (reads never wait: poll), then
 * TerminaVORNet. Every function may be called from any thread.
 *
 * Any host on the link can send to the group: a received payload is untrusted
 * input, to be checked by the caller like anything read from the network. */
#ifndef LIBS_VORNET32_VORNET32_H
#define LIBS_VORNET32_VORNET32_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#define VORNET32_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* nome[0] is the length, then the characters; the first 15 bytes are the group
 * name, taken as they are. True when the group was joined: false when no route
 * leads to the group or the system refuses the socket, and for a null name.
 * Called again while active, it terminates first and starts anew; datagrams
 * not yet read are kept. */
VORNET32_API bool InicializaVORNet(const unsigned char* nome);

/* Sends the low 16 bits of tamanho bytes of buffer to the group. Answers 0 when
 * sent; 0x14 before any successful InicializaVORNet (after TerminaVORNet sends
 * still go to the last name); 1 for a length above 800 (nothing is sent);
 * 0x40 when the system refuses the send. */
VORNET32_API uint8_t MandaDatagramaVORNet(const void* buffer, int32_t tamanho);

/* Copies the oldest unread datagram into buffer (800 bytes at least) and its
 * length into *tamanho; 0 and the buffer untouched when none waits. The ring
 * holds 49 datagrams: on overflow the oldest unread one is lost. */
VORNET32_API void LeDatagramaVORNet(void* buffer, int32_t* tamanho);

/* Leaves the group and stops receiving; unread datagrams and the name stay. */
VORNET32_API void TerminaVORNet(void);

/* Always 300. */
VORNET32_API int32_t ChecaVersao(void);

#ifdef __cplusplus
}
#endif

#endif
