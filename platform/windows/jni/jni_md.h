/* Machine-dependent JNI definitions for 64-bit Windows, where a Linux JDK ships none. */
#ifndef DUZ_JNI_MD_H
#define DUZ_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef int jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
