#pragma once
// Writers for a few machines, writing into a fresh folder, and the bytes
// they left there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "../app/TempFolder.h"
#include "program/StreamDecoder.h"
#include "program/StreamWriter.h"

namespace tresmont::testing {

// Program tests write into a fresh folder.
using ProgramFolder = TempFolder;

inline Bytes ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A machine as the decoder sees it, with round numbers for byte-exact cases.
inline WriterMachine MachineOf(const std::string& model, FirmwareVersion fw = {9, 17, 0}) {
  const DecodeMachine d = DecodeMachineFor(model, fw);
  return WriterMachine{d.params, model, false, false};
}

// A K-model machine with scale 1 and the classic speed factor: 1000 mm/min
// is period 9009.
inline WriterMachine PlainK(FirmwareVersion fw = {9, 17, 0}) {
  WriterMachine m = MachineOf("KBP", fw);
  m.params.SpeedFactor = 0.0333;
  return m;
}

inline WriterSettings RoundSettings() {
  WriterSettings s;
  s.PrzeSpeed = 1000;           // 9009
  s.szybkoscObrobki = 500;      // 18018
  s.szybkoscNaProstych = 2000;  // 4505
  s.work_power = 4000;
  s.cbZostawObrotyWlaczone = false;
  return s;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes Padded(Bytes b, std::size_t size = 16) {
  b.resize(size, 0);
  return b;
}

}  // namespace tresmont::testing
