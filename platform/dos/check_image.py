#!/usr/bin/env python3
"""Checks the linked real-mode viewer and reports its size and stack use.

The compiled code runs with SS != DS, so no register but ESP and EBP may ever
hold the address of a stack slot: such an address would be read through DS,
and the stack switch could not move it. EBP is only ever the frame pointer,
which the stack switch follows. The check walks the disassembly:

- an instruction of compiled code that names ESP or EBP as a register must be
  a prologue, epilogue or stack adjustment; a LEA of a stack address must load
  ESP; no segment override but FS (and ES for string stores) appears;
- there are no indirect calls or jumps (function pointers, jump tables) and
  no recursion, and the compiled objects hold no absolute address (of code or
  of data): only PC-relative calls and jumps are relocated;
- the deepest stack use of the run stays within its budget. Frames count
  what the code pushes and the 6 bytes of each INT, not what the BIOS or DOS
  push after it: that is what the rest of the stack is for.
"""

import argparse
import re
import subprocess
import sys

ENTRY = "dos_entry"
SWITCH = "dos_switch_stack"
RELATIVE_RELOCATIONS = {"R_386_PC32", "R_386_PC16", "R_386_PLT32"}
INT_FRAME = 6  # flags, CS and IP pushed by an INT

LABEL = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSN = re.compile(r"^\s*([0-9a-f]+):\t((?:[0-9a-f]{2} )+)\s*\t(\S+)\s*(.*)$")
TARGET = re.compile(r"^([0-9a-f]+)$")
STACK_REG = re.compile(r"%(e?sp|e?bp)\b")
PREFIXES = {"66", "67", "f2", "f3", "26", "2e", "36", "3e", "64", "65"}
STRING_OPS = ("rep", "movs", "stos", "lods", "scas", "cmps")
ALLOWED_STACK_FORMS = {
    ("push", "%ebp"), ("pop", "%ebp"), ("mov", "%esp,%ebp"), ("mov", "%ebp,%esp"), ("leave", ""),
}


class Insn:
    def __init__(self, addr, raw, mnemonic, operands):
        self.addr = addr
        prefixes = []
        for byte in raw.split():
            if byte not in PREFIXES:
                break
            prefixes.append(byte)
        self.wide = "66" in prefixes
        self.mnemonic = mnemonic
        self.operands = operands.split(" <")[0].split("#")[0].strip()
        self.text = f"{mnemonic} {self.operands}".strip()


def demangle(name):
    text = subprocess.run(["c++filt", name], check=True, capture_output=True, text=True).stdout.strip()
    return re.sub(r"\([^()]*\)$", "", text.replace("(anonymous namespace)::", ""))


def disassemble(elf):
    out = subprocess.run(["objdump", "-d", "-w", "-m", "i8086", "-M", "att", "-j", ".text", elf],
                         check=True, capture_output=True, text=True).stdout
    insns, owner, starts = {}, {}, {}
    current = None
    for line in out.splitlines():
        m = LABEL.match(line)
        if m:
            current = m.group(2)
            starts[int(m.group(1), 16)] = current
            continue
        m = INSN.match(line)
        if m and current:
            insn = Insn(int(m.group(1), 16), m.group(2), m.group(3), m.group(4))
            insns[insn.addr] = insn
            owner[insn.addr] = current
    return insns, owner, starts


def operand_size(insn):
    return 4 if insn.wide else 2


def stack_effect(insn, offset, frame_base):
    """The stack offset after insn, given the offset before it (bytes pushed)."""
    m, ops = insn.mnemonic, insn.operands
    if m.startswith("push"):
        return offset + (4 if m.endswith("l") else operand_size(insn))
    if m.startswith("pop"):
        return offset - (4 if m.endswith("l") else operand_size(insn))
    sub = re.match(r"^\$0x([0-9a-f]+),%e?sp$", ops)
    if sub and m.startswith("sub"):
        return offset + int(sub.group(1), 16)
    if sub and m.startswith("add"):
        return offset - int(sub.group(1), 16)
    if m == "mov" and ops == "%ebp,%esp":
        return frame_base
    if m == "leave":
        return frame_base - 4
    lea = re.match(r"^(-?0x[0-9a-f]+)?\(%esp\),%esp$", ops)
    if m.startswith("lea") and lea:
        return offset - int(lea.group(1) or "0", 16)
    return offset


class Analysis:
    def __init__(self, insns, owner, starts, runtime):
        self.insns, self.owner, self.starts, self.runtime = insns, owner, starts, runtime
        self.addrs = sorted(insns)
        self.next_addr = {a: b for a, b in zip(self.addrs, self.addrs[1:])}
        self.depth, self.calls, self.errors = {}, {}, []
        self.deepest_call = {}
        self.active = set()

    def fail(self, insn, message):
        self.errors.append(f"{demangle(self.owner[insn.addr])} at {insn.addr:#06x} ({insn.text}): {message}")

    def check_forms(self, insn):
        if self.owner[insn.addr] in self.runtime:
            return
        ops = insn.operands
        if re.search(r"%(cs|ss|ds|es|gs):", ops) and not insn.mnemonic.startswith(STRING_OPS):
            self.fail(insn, "segment override in compiled code")
        if insn.mnemonic.startswith("lea"):
            if re.search(r"\(%e?(sp|bp)", ops) and not ops.endswith(",%esp"):
                self.fail(insn, "address of a stack slot taken")
            return
        register_use = re.sub(r"\([^)]*\)", "", ops)
        if STACK_REG.search(register_use) and (insn.mnemonic, ops) not in ALLOWED_STACK_FORMS:
            if not re.match(r"^(sub|add|and)l?$", insn.mnemonic) or not re.match(r"^\$0x[0-9a-f]+,%esp$", ops):
                self.fail(insn, "stack or frame pointer used as a value")

    def function_depth(self, start):
        """Deepest stack use below the return address, from start on."""
        if start in self.depth:
            return self.depth[start]
        if start in self.active:
            self.fail(self.insns[start], "recursion")
            return 0
        self.active.add(start)
        deepest, seen, work = 0, {}, [(start, 0, 0)]
        calls = []
        while work:
            addr, offset, frame_base = work.pop()
            while addr in self.insns and seen.get(addr, -1) < offset:
                seen[addr] = offset
                insn = self.insns[addr]
                self.check_forms(insn)
                m = insn.mnemonic
                if m == "mov" and insn.operands == "%esp,%ebp":
                    frame_base = offset
                offset = stack_effect(insn, offset, frame_base)
                if offset > 0xFFFF:
                    self.fail(insn, "the stack grows without bound")
                    break
                deepest = max(deepest, offset)
                nxt = self.next_addr.get(addr)
                if m.startswith("int"):
                    deepest = max(deepest, offset + INT_FRAME)
                if m.startswith(("call", "jmp")) and "*" in insn.operands:
                    self.fail(insn, "indirect call or jump")
                    break
                if m.startswith("call"):
                    target = int(TARGET.match(insn.operands).group(1), 16) if TARGET.match(insn.operands) else None
                    at_call = offset + operand_size(insn)
                    if target is not None:
                        calls.append((target, at_call))
                        through = at_call + self.function_depth(target)
                        if through > deepest:
                            deepest = through
                            self.deepest_call[start] = target
                    # A call that is the last thing before another routine does not return.
                    if nxt in self.starts:
                        break
                    addr = nxt
                    continue
                if m.startswith("ret") or m.startswith("iret") or m.startswith("lret"):
                    break
                if m.startswith("j"):
                    target = TARGET.match(insn.operands)
                    if target:
                        work.append((int(target.group(1), 16), offset, frame_base))
                    if m.startswith("jmp"):
                        break
                addr = nxt
        self.active.discard(start)
        self.depth[start] = deepest
        self.calls[start] = calls
        return deepest

    def deepest_chain(self, start):
        chain = [start]
        while self.deepest_call.get(start) is not None and self.deepest_call[start] not in chain:
            start = self.deepest_call[start]
            chain.append(start)
        return [demangle(self.starts[a]) for a in chain]


def absolute_relocations(objects):
    errors = []
    for obj in objects:
        out = subprocess.run(["readelf", "-r", "-W", obj], check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            fields = line.split()
            if len(fields) >= 3 and fields[2].startswith("R_386_") and fields[2] not in RELATIVE_RELOCATIONS:
                name = fields[4] if len(fields) > 4 else "?"
                errors.append(f"{obj.rsplit('/', 1)[-1]}: absolute address of {name} ({fields[2]})")
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("elf")
    parser.add_argument("image")
    parser.add_argument("runtime_object", help="the hand-written runtime, exempt from the pointer rules")
    parser.add_argument("objects", nargs="*", help="the compiled objects, for their relocations")
    parser.add_argument("--stack", type=int, required=True, help="bytes of stack the run may use")
    args = parser.parse_args()

    runtime = set(subprocess.run(["nm", "--defined-only", "--format=just-symbols", args.runtime_object],
                                 check=True, capture_output=True, text=True).stdout.split())
    insns, owner, starts = disassemble(args.elf)
    by_name = {name: addr for addr, name in starts.items()}
    analysis = Analysis(insns, owner, starts, runtime)
    deepest = analysis.function_depth(by_name[ENTRY])
    for addr in sorted(set(starts) - set(analysis.depth)):
        analysis.function_depth(addr)

    switches = any(target == by_name[SWITCH] for calls in analysis.calls.values() for target, _ in calls)

    with open(args.image, "rb") as f:
        image = f.read()
    symbols = dict(reversed(line.split()[::2]) for line in
                   subprocess.run(["nm", args.elf], check=True, capture_output=True, text=True).stdout.splitlines())
    code_start = int(symbols["dos_code_start"], 16)
    name = args.elf.rsplit("/", 1)[-1].rsplit(".", 1)[0]
    print(f"{name}: {len(image)} bytes: stub to {code_start:#06x}, code {len(image) - code_start} bytes; "
          f"stack use {deepest} of {args.stack} bytes")
    print(f"{name}: deepest calls " + " > ".join(analysis.deepest_chain(by_name[ENTRY])))

    errors = analysis.errors + absolute_relocations(args.objects)
    if not switches:
        errors.append("no routine switches the stack")
    if deepest > args.stack:
        errors.append(f"the run may use {deepest} bytes of stack, more than {args.stack}")
    for error in errors:
        print(f"{name}: {error}", file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
