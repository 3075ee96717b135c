// The profile record classes under the names the game records, for the runtime's own
// BinaryFormatter to write and read in the conformance tests. Build with
// `mcs -out:PitchDash.exe ProfileMirror.cs` so that the assembly is named "PitchDash".
//
//   write <description> <out>   build the record from a description and serialize it
//   read <in> <out>             deserialize, print the description, serialize again
//   kinds <out>                 serialize the Kinds sample
//   rekinds <in> <out>          deserialize a Kinds sample and serialize it again
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

namespace PitchDash.Profile {

// Members go out base first, as the save file keeps them.
[Serializable]
public abstract class SynchronizedProperty : ISerializable {
    public string Key;
    public bool ServerOnly;

    protected SynchronizedProperty() {}

    protected SynchronizedProperty(SerializationInfo info, StreamingContext context) {
        Key = info.GetString("Key");
        ServerOnly = info.GetBoolean("ServerOnly");
    }

    public virtual void GetObjectData(SerializationInfo info, StreamingContext context) {
        info.AddValue("Key", Key, typeof(string));
        info.AddValue("ServerOnly", ServerOnly);
    }
}

[Serializable]
public class BoolSynchronizedProperty : SynchronizedProperty {
    [NonSerialized] object _propertyChanged;
    public bool Value;

    public BoolSynchronizedProperty() {}

    protected BoolSynchronizedProperty(SerializationInfo info, StreamingContext context) : base(info, context) {
        Value = info.GetBoolean("Value");
    }

    public override void GetObjectData(SerializationInfo info, StreamingContext context) {
        base.GetObjectData(info, context);
        info.AddValue("Value", Value);
    }

    public object Signal { get { return _propertyChanged; } }
}

[Serializable]
public class LongSynchronizedProperty : SynchronizedProperty {
    [NonSerialized] object _propertyChanged;
    public long _value;

    public LongSynchronizedProperty() {}

    protected LongSynchronizedProperty(SerializationInfo info, StreamingContext context) : base(info, context) {
        _value = info.GetInt64("_value");
    }

    public override void GetObjectData(SerializationInfo info, StreamingContext context) {
        base.GetObjectData(info, context);
        info.AddValue("_value", _value);
    }

    public object Signal { get { return _propertyChanged; } }
}

[Serializable]
public class StringSynchronizedProperty : SynchronizedProperty {
    [NonSerialized] object _propertyChanged;
    public string Value;
    public bool OverrideValue;

    public StringSynchronizedProperty() {}

    protected StringSynchronizedProperty(SerializationInfo info, StreamingContext context) : base(info, context) {
        Value = info.GetString("Value");
        OverrideValue = info.GetBoolean("OverrideValue");
    }

    public override void GetObjectData(SerializationInfo info, StreamingContext context) {
        base.GetObjectData(info, context);
        info.AddValue("Value", Value, typeof(string));
        info.AddValue("OverrideValue", OverrideValue);
    }

    public object Signal { get { return _propertyChanged; } }
}

[Serializable]
public class PlayerProfileData {
    public bool vibrationEnabled = true;
    public int levelCurrent;
    public int levelCoun = 1;
    Dictionary<string, SynchronizedProperty> _syncProps;
    public long LastMaxLevel = 100;
    [NonSerialized] bool _subscribedToSync;

    public Dictionary<string, SynchronizedProperty> SyncProps {
        get {
            if (_syncProps == null) _syncProps = new Dictionary<string, SynchronizedProperty>();
            return _syncProps;
        }
    }

    public bool HasSyncProps { get { return _syncProps != null; } }
    public bool Subscribed { get { return _subscribedToSync; } }
}

public static class Program {
    static string Hex(string s) {
        if (s == null) return "-";
        var sb = new StringBuilder("x");
        foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    // Interned, so that equal strings are one object as they are in the C++ graph.
    static string Unhex(string s) {
        if (s == "-") return null;
        var bytes = new byte[(s.Length - 1) / 2];
        for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(s.Substring(1 + 2 * i, 2), 16);
        return string.Intern(Encoding.UTF8.GetString(bytes));
    }

    static PlayerProfileData Build(string path) {
        var lines = File.ReadAllLines(path);
        var head = lines[0].Split(' ');
        var p = new PlayerProfileData();
        p.vibrationEnabled = head[1] == "1";
        p.levelCurrent = int.Parse(head[2]);
        p.levelCoun = int.Parse(head[3]);
        p.LastMaxLevel = long.Parse(head[4]);
        if (head[5] == "null") return p;
        var props = p.SyncProps;
        for (int i = 1; i < lines.Length; i++) {
            var f = lines[i].Split(' ');
            SynchronizedProperty prop;
            if (f[0] == "L") prop = new LongSynchronizedProperty { _value = long.Parse(f[3]) };
            else if (f[0] == "B") prop = new BoolSynchronizedProperty { Value = f[3] == "1" };
            else prop = new StringSynchronizedProperty { Value = Unhex(f[3]), OverrideValue = f[4] == "1" };
            prop.Key = Unhex(f[1]);
            prop.ServerOnly = f[2] == "1";
            props.Add(prop.Key, prop);
        }
        return p;
    }

    static string Describe(PlayerProfileData p) {
        var sb = new StringBuilder();
        sb.Append("profile ").Append(p.vibrationEnabled ? 1 : 0).Append(' ').Append(p.levelCurrent).Append(' ')
            .Append(p.levelCoun).Append(' ').Append(p.LastMaxLevel).Append(' ')
            .Append(p.HasSyncProps ? p.SyncProps.Count.ToString() : "null").Append('\n');
        if (!p.HasSyncProps) return sb.ToString();
        foreach (var pair in p.SyncProps) {
            var prop = pair.Value;
            if (pair.Key != prop.Key) sb.Append("KEY MISMATCH ");
            string head = Hex(prop.Key) + " " + (prop.ServerOnly ? "1" : "0") + " ";
            var b = prop as BoolSynchronizedProperty;
            var l = prop as LongSynchronizedProperty;
            var s = prop as StringSynchronizedProperty;
            if (b != null) sb.Append("B ").Append(head).Append(b.Value ? "1" : "0");
            else if (l != null) sb.Append("L ").Append(head).Append(l._value);
            else sb.Append("S ").Append(head).Append(Hex(s.Value)).Append(' ').Append(s.OverrideValue ? "1" : "0");
            sb.Append('\n');
        }
        return sb.ToString();
    }

    static void Save(string path, object graph) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, graph);
    }

    static object Load(string path) {
        using (var f = File.OpenRead(path)) return new BinaryFormatter().Deserialize(f);
    }

    public static int Main(string[] args) {
        switch (args[0]) {
            case "write":
                Save(args[2], Build(args[1]));
                return 0;
            case "read": {
                var p = (PlayerProfileData)Load(args[1]);
                Console.Write(Describe(p));
                Save(args[2], p);
                return 0;
            }
            case "kinds":
                Save(args[1], PitchDash.Tests.Kinds.Sample());
                return 0;
            case "rekinds":
                Save(args[2], (PitchDash.Tests.Kinds)Load(args[1]));
                return 0;
        }
        Console.Error.WriteLine("unknown mode " + args[0]);
        return 2;
    }
}

}  // namespace PitchDash.Profile

namespace PitchDash.Tests {

[Serializable]
public struct Pair {
    public int A;
    public string B;
}

[Serializable]
public class Leaf {
    public string Name;
    public Leaf Next;
}

// One member of every kind the codec writes; the C++ test builds the same graph by hand.
[Serializable]
public class Kinds {
    public bool Bo = true;
    public byte By = 200;
    public sbyte Sb = -5;
    public char Ch = '\u00e9';
    public decimal De = -12.5m;
    public double Do = 1.5;
    public float Si = -2.25f;
    public short I16 = -300;
    public ushort U16 = 60000;
    public int I32 = -70000;
    public uint U32 = 4000000000;
    public long I64 = long.MinValue;
    public ulong U64 = ulong.MaxValue;
    public TimeSpan Ts = new TimeSpan(123456789);
    public DateTime Dt = new DateTime(630822816000000000, DateTimeKind.Utc);
    public string Str = "s";
    public string NullStr = null;
    public object Obj = 42;
    public object ObjStr = "s";
    public int[] Ints = new int[] {1, -2, 3};
    public byte[] Bytes = new byte[] {1, 2, 255};
    public double[] Doubles = new double[] {0.5};
    public string[] Strs = new string[] {"a", null, "s", null, null, "a"};
    public object[] Objs;
    public Pair P = new Pair { A = 7, B = "b" };
    public Pair[] Pairs = new Pair[] { new Pair { A = 1, B = "x" }, new Pair { A = 2, B = null } };
    public Leaf L;
    public Leaf[] Leaves;
    public int[][] Jag = new int[][] { new int[] {5}, null };
    public Dictionary<long, bool> DLong = new Dictionary<long, bool> { {5, true} };
    public List<int> LInt = new List<int> { 1, 2, 3, 4, 5 };

    public static Kinds Sample() {
        var k = new Kinds();
        var objs = new object[300];
        objs[0] = 1;
        objs[1] = "a";
        objs[2] = new Pair { A = 3 };
        objs[299] = 2.5;
        k.Objs = objs;
        k.L = new Leaf { Name = "n1", Next = new Leaf { Name = "n2" } };
        k.Leaves = new Leaf[] { k.L, null, k.L.Next };
        return k;
    }
}

}  // namespace PitchDash.Tests
